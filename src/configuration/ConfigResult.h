#pragma once
// How the configuration reports a failure: every operation that can fail gives a Result. The
// layer above decides what, if anything, the user is told about it.

namespace configuration {

enum class Failure {
  kNone,
  kItemUnreadable,  // the package has no such item, or it cannot be read whole
  kTextUnloaded,    // the store could not take the text (memory exhausted)
  kNoLink,          // linkCount below 1: there is nothing to show
};

// Success, or the failure that stopped an operation. True on success, so
// `if (!config.ReadConfig())` reads as a plain check.
struct Result {
  Result(Failure why = Failure::kNone) : failure(why) {}
  explicit operator bool() const { return failure == Failure::kNone; }
  Failure failure;
};

}  // namespace configuration
