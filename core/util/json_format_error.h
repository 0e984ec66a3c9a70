#pragma once

#include <stdexcept>
#include <string>

// A server answer that does not have the shape the program reads: a missing
// member, a member of the wrong type. Strict readers throw it; the provider
// that fetched the answer reports it as its error.
class JsonFormatError : public std::runtime_error {
public:
    explicit JsonFormatError(const std::string& what)
        : std::runtime_error(what)
    {
    }
};
