#include "core/find_memo.h"

#include <utility>

TFindMemo* TFindMemo::current_ = nullptr;

TFindMemo::TFindMemo(ICioDocument& document)
    : document_(&document), outer_(std::exchange(current_, this)) {}

TFindMemo::~TFindMemo() { current_ = outer_; }
