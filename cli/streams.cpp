#include "streams.h"

#include <cerrno>
#include <ios>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>
#else
#include <unistd.h>
#endif

namespace cli {

namespace {

long ReadSome(int fd, char* data, unsigned size) {
#ifdef _WIN32
    return _read(fd, data, size);
#else
    return static_cast<long>(::read(fd, data, size));
#endif
}

long WriteSome(int fd, const char* data, unsigned size) {
#ifdef _WIN32
    // A console takes UTF-16, whatever its code page; a file or pipe takes the bytes.
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        const int units = MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(size), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(units), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(size), wide.data(), units);
        DWORD written = 0;
        if (!WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                           nullptr)) {
            return -1;
        }
        return static_cast<long>(size);
    }
    return _write(fd, data, size);
#else
    return static_cast<long>(::write(fd, data, size));
#endif
}

}  // namespace

FdInBuf::int_type FdInBuf::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    long n;
    do {
        n = ReadSome(fd_, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        throw std::ios_base::failure("read failed");
    }
    if (n == 0) {
        return traits_type::eof();
    }
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
}

bool FdOutBuf::Flush() {
    const char* data = pbase();
    while (data < pptr()) {
        const long n = WriteSome(fd_, data, static_cast<unsigned>(pptr() - data));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            setp(buffer_, buffer_ + sizeof buffer_);
            return false;
        }
        data += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return true;
}

FdOutBuf::int_type FdOutBuf::overflow(int_type c) {
    if (!Flush()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FdOutBuf::sync() {
    return Flush() ? 0 : -1;
}

bool IsTerminal(int fd) {
#ifdef _WIN32
    return _isatty(fd) != 0;
#else
    return isatty(fd) != 0;
#endif
}

void UseBinaryMode([[maybe_unused]] int fd) {
#ifdef _WIN32
    _setmode(fd, _O_BINARY);
#endif
}

}  // namespace cli
