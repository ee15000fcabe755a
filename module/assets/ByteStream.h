#pragma once
#include <cstdint>
#include <istream>
#include <streambuf>
#include <vector>

namespace qf {

// An input stream reading straight from a byte vector, without a copy. The bytes must
// outlive the stream.
class ByteStream : public std::istream {
public:
    explicit ByteStream(const std::vector<uint8_t>& bytes) : std::istream(nullptr), buffer_(bytes) {
        rdbuf(&buffer_);
    }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(const std::vector<uint8_t>& bytes) {
            char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
            setg(begin, begin, begin + bytes.size());
        }
    };
    Buffer buffer_;
};

}  // namespace qf
