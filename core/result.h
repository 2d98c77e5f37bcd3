// The answer of an operation below the screens whose failure is told to the
// user in words: the value it gives, or the reason there is none.  Readers
// of typed numbers, ranges and comma-separated files, the writers of whole
// files and the locked archive of the tarvek command, and the writer of the
// sample archive answer this way; operations whose failures are the
// system's or the failure table's numbers answer a std::error_code instead,
// and the design procedures their own refusal.
//
//   Result<float> v = ReadSingle("6.5");
//   if (!v) return Fail(v.why().text);
//   Use(*v);
//
//   Result<void> written = WriteFileWhole(path, bytes);   // nothing to give
#pragma once
#include <optional>
#include <string>
#include <utility>

namespace tvk {

// Why an operation gave no value: a sentence for the user (English, naming
// the file or the option concerned where the operation knows it), and the
// line of the text read on which it went wrong (from 1; 0 where no line
// applies).
struct Reason {
    std::string text;
    int line = 0;
};

// `E` is what a failure tells: a Reason by default; a layer whose callers
// choose their answer by the kind of failure (the service's front ends
// choosing an HTTP status or an exit status) gives its own typed error.
template <typename T, typename E = Reason>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a sound answer
    Result(E why) : why_(std::move(why)) {}        // NOLINT: so is a reason

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // The value; only when ok().
    [[nodiscard]] const T& value() const& { return *value_; }
    [[nodiscard]] T& value() & { return *value_; }
    [[nodiscard]] T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    const T* operator->() const { return &*value_; }
    // The reason; only when not ok().
    [[nodiscard]] const E& why() const { return why_; }

private:
    std::optional<T> value_;
    E why_;
};

// An operation that gives nothing but can fail: done, or the reason.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E why) : failed_(true), why_(std::move(why)) {}  // NOLINT: a reason is a sound answer

    [[nodiscard]] bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const E& why() const { return why_; }

private:
    bool failed_ = false;
    E why_;
};

}  // namespace tvk
