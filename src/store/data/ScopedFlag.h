#pragma once
// Guards that mark "this code is running" for the life of a scope: a flag set
// and put back, or a counter raised and lowered, on every way out.

namespace Data {

// Sets the flag to a value while it lives and puts back the value it found,
// so that a guard inside another on the same flag leaves it as the outer one
// wants it.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag, bool value = true) : flag_(flag), was_(flag) { flag_ = value; }
    ~ScopedFlag() { flag_ = was_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Raises a depth counter while it lives; the code it guards is running while
// the counter is above zero.
class ScopedCount {
public:
    explicit ScopedCount(int& count) : count_(count) { ++count_; }
    ~ScopedCount() { --count_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& count_;
};

}  // namespace Data
