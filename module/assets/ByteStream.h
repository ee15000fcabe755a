#pragma once
#include <cstdint>
#include <istream>
#include <span>
#include <streambuf>

namespace qf {

// An input stream reading straight from bytes held elsewhere, without a copy. The bytes must
// outlive the stream.
class ByteStream : public std::istream {
public:
    explicit ByteStream(std::span<const uint8_t> bytes) : std::istream(nullptr), buffer_(bytes) {
        rdbuf(&buffer_);
    }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::span<const uint8_t> bytes) {
            // The get area is only ever read.
            char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
            setg(begin, begin, begin + bytes.size());
        }
    };
    Buffer buffer_;
};

}  // namespace qf
