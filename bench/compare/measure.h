// One side of scripts/bench: a process that loads a file once and saves it once.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

/// The `main` of `PROGRAM INPUT OUTPUT`. Prints the seconds that `load` takes, the seconds that
/// `save` takes, and the process's peak memory in megabytes before the save. Both get a path, and
/// answer whether they succeeded.
template <class Load, class Save>
int Measure(int argc, char** argv, Load load, Save save) {
  using Clock = std::chrono::steady_clock;
  using Seconds = std::chrono::duration<double>;
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s INPUT OUTPUT\n", argv[0]);
    return 2;
  }

  const auto start = Clock::now();
  const bool loaded = load(argv[1]);
  const auto middle = Clock::now();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  if (!loaded || !save(argv[2])) {
    std::fprintf(stderr, "%s can't %s %s\n", argv[0], loaded ? "save" : "load", argv[1]);
    return 1;
  }
  std::printf("%f %f %f\n", Seconds(middle - start).count(), Seconds(Clock::now() - middle).count(),
              static_cast<double>(usage.ru_maxrss) * 1024 / 1e6);
  return 0;
}
