/*
 * Gives typed access to an asset's authorship, dates, unit and up axis, which stay in the elements
 * as text and are parsed again on each call. Only the unit's name is held in a field, since it can
 * be set before there is a unit element to carry it. Dates with an offset are turned to UTC when
 * read, and what is missing or unreadable falls back to a default.
 */
#include "kit/entities/asset.h"

#include <algorithm>
#include <chrono>

#include "kit/document.h"
#include "kit/id_table.h"
#include "kit/schema.h"
#include "kit/xml/ascii.h"
#include "kit/xml/collada.h"
#include "kit/xml/number_text.h"

namespace {

namespace chrono = std::chrono;

// In the order of FUUpAxis, as both conversions below use the position as the enum's value.
constexpr std::string_view kUpAxisNames[] = {"X_UP", "Y_UP", "Z_UP"};

const char* TextOfChild(const FCDENode& element, std::string_view name) {
  const FCDENode* child = element.FindChild(name);
  return child ? child->GetText() : "";
}

FUDateTime FromMoment(chrono::sys_seconds moment) {
  // Rounds down, not towards zero, so the rest of the day is never negative: one second before
  // 1970 becomes 23:59:59 on the last day of 1969.
  const auto day = chrono::floor<chrono::days>(moment);
  const chrono::year_month_day date(day);
  const auto second = static_cast<int>((moment - day).count());
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          second / 3600,
          second / 60 % 60,
          second % 60};
}

/// Takes the next run of digits off the text; 0 when there is none.
int TakeField(std::string_view& text) {
  // Skips whatever stands before the digits, so separators aren't checked: "-08-23" gives 8 and
  // leaves "-23". The cap of 9999 keeps the later sums of seconds within an int.
  text = {std::ranges::find_if(text, kit::IsAsciiDigit), text.end()};
  const std::string_view digits(text.begin(), std::ranges::find_if_not(text, kit::IsAsciiDigit));
  text.remove_prefix(digits.size());
  return static_cast<int>(std::min<std::size_t>(kit::ParseSize(digits, 0), 9999));
}

FUDateTime ParseDateTime(std::string_view text) {
  FUDateTime time;
  for (int* field : {&time.year, &time.month, &time.day, &time.hour, &time.minute, &time.second}) {
    *field = TakeField(text);
  }
  // The date's own dashes have been consumed by now, so a sign found here belongs to the offset.
  // Without one, or with a day the calendar lacks, the fields are returned as read.
  const std::size_t zone = text.find_first_of("+-");
  const auto date = chrono::year(time.year) / time.month / time.day;
  if (zone == text.npos || !date.ok()) return time;

  const int sign = text[zone] == '-' ? -1 : 1;
  // Also drops a fraction of a second, whose digits would otherwise be taken for the offset's
  // hours.
  text.remove_prefix(zone);
  // Fields may leave their range here, and the sum puts that right: 01:30 at +02:00 on 1 January
  // gives hour -1 and minute 30, thus 23:30 on 31 December.
  const int hour = time.hour - sign * TakeField(text);
  const int minute = time.minute - sign * TakeField(text);
  return FromMoment(chrono::sys_days(date) +
                    chrono::seconds(hour * 3600 + minute * 60 + time.second));
}

}  // namespace

std::string kit::DateTimeText(const FUDateTime& time) {
  // Adding the modulus and cutting off the leading 1 pads with zeros: 8 becomes 108, then "08".
  // Negative values count as 0, and larger ones keep their last digits.
  const auto digits = [](int value, int modulus) {
    return std::to_string(modulus + std::max(value, 0) % modulus).substr(1);
  };
  return digits(time.year, 10000) + '-' + digits(time.month, 100) + '-' + digits(time.day, 100) +
         'T' + digits(time.hour, 100) + ':' + digits(time.minute, 100) + ':' +
         digits(time.second, 100) + 'Z';
}

const char* FCDAssetContributor::GetAuthor() const { return TextOfChild(GetElement(), "author"); }

const char* FCDAssetContributor::GetAuthoringTool() const {
  return TextOfChild(GetElement(), "authoring_tool");
}

void FCDAssetContributor::SetAuthor(std::string_view author) {
  kit::RequireChild(GetElement(), "author").SetText(author);
}

void FCDAssetContributor::SetAuthoringTool(std::string_view tool) {
  kit::RequireChild(GetElement(), "authoring_tool").SetText(tool);
}

FCDAsset::FCDAsset(FCDENode& element) : FCDObject(element) {
  for (FCDENode& contributor : element.Children(kit::kContributor)) {
    GetDocument().Make<FCDAssetContributor>(contributor);
  }
  // Taken once, so that both dates agree when the element has neither.
  const auto now = chrono::floor<chrono::seconds>(chrono::system_clock::now());
  for (const std::string_view date : {"created", "modified"}) {
    if (element.FindChild(date)) continue;
    kit::AddInOrder(element, date).SetText(kit::DateTimeText(FromMoment(now)));
  }
  const FCDENode* unit = element.FindChild("unit");
  // A file's name is made one word as a host's is, so that saving the file leaves it valid.
  if (const char* name = unit ? unit->FindAttribute("name") : nullptr) SetUnitName(name);
}

FCDAssetContributor* FCDAsset::GetFirstContributor() const {
  return EntityOf<FCDAssetContributor>(GetElement().FindChild(kit::kContributor));
}

FCDAssetContributor& FCDAsset::AddContributor() {
  return GetDocument().Make<FCDAssetContributor>(kit::AddInOrder(GetElement(), kit::kContributor));
}

FUDateTime FCDAsset::GetCreated() const {
  return ParseDateTime(TextOfChild(GetElement(), "created"));
}

FUDateTime FCDAsset::GetModified() const {
  return ParseDateTime(TextOfChild(GetElement(), "modified"));
}

float FCDAsset::GetUnitMeters() const {
  const FCDENode* unit = GetElement().FindChild("unit");
  const std::vector<float> meters = kit::ParseFloats(unit ? unit->GetAttribute("meter") : "");
  // Without a number to read, one unit is one meter.
  return meters.empty() ? 1 : meters.front();
}

void FCDAsset::SetUnitName(std::string_view name) {
  // The schema wants a name that is one word, as "meter" is.
  unit_name_ = name.empty() ? kDefaultUnitName : kit::CleanToken(name);
  // Without a unit element, only the field changes; SetUnitMeters writes the name out when it
  // makes one.
  if (FCDENode* unit = GetElement().FindChild("unit")) unit->SetAttribute("name", unit_name_);
}

void FCDAsset::SetUnitMeters(float meters) {
  kit::RequireChild(GetElement(), "unit")
      .SetAttribute("meter", kit::FloatText(meters))
      .SetAttribute("name", unit_name_);
}

FUUpAxis FCDAsset::GetUpAxis() const { return kit::UpAxisOf(GetElement().FindChild(kit::kUpAxis)); }

void FCDAsset::SetUpAxis(FUUpAxis axis) {
  kit::RequireChild(GetElement(), kit::kUpAxis).SetText(kit::NameOfUpAxis(axis));
}

FUUpAxis kit::UpAxisOf(const FCDENode* element) {
  // The match is exact apart from the space around it, so "z_up" counts as no axis and gives Y.
  const auto* name = std::ranges::find(kUpAxisNames, Trim(element ? element->GetText() : ""));
  return name == std::end(kUpAxisNames) ? FUUpAxis::kY : static_cast<FUUpAxis>(name - kUpAxisNames);
}

std::string_view kit::NameOfUpAxis(FUUpAxis axis) { return kUpAxisNames[static_cast<int>(axis)]; }
