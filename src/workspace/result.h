#pragma once

// A value or the reason it could not be had. (std::expected is not yet available
// to every compiler the project builds with.)

#include <string>
#include <utility>
#include <variant>

namespace velmora {

// A file that could not be read or written, with the system's own reason.
struct FileError {
    std::string path;
    std::string reason;

    [[nodiscard]] std::string message() const { return path + ": " + reason; }
};

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(FileError error) : state_(std::move(error)) {}

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    [[nodiscard]] T& value() { return std::get<0>(state_); }
    [[nodiscard]] const FileError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, FileError> state_;
};

} // namespace velmora
