// Standard input and output as streams that tell a failed read or write apart from the end of
// the data: iostreams over the C library report both as the end of the file.
#pragma once

#include <streambuf>

namespace cli {

class FdInBuf : public std::streambuf {
public:
    explicit FdInBuf(int fd) : fd_(fd) {}

protected:
    // On a failed read it throws, which the stream turns into badbit.
    int_type underflow() override;

private:
    int fd_;
    char buffer_[4096];
};

class FdOutBuf : public std::streambuf {
public:
    explicit FdOutBuf(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~FdOutBuf() override { sync(); }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool Flush();
    int fd_;
    char buffer_[4096];
};

// Whether fd is a terminal (a console on Windows), where a person rather than a script types.
bool IsTerminal(int fd);

// Binary mode where the system has another: bytes pass as they are, no CR/LF translation.
void UseBinaryMode(int fd);

}  // namespace cli
