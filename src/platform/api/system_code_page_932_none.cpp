#include "system_code_page_932.h"

// Where the system has no conversion of its own for code page 932, only ICU's is there.

namespace tandrel::system_code_page_932 {

bool available()
{
    return false;
}

std::optional<char16_t> characterOf(std::span<const unsigned char>)
{
    return std::nullopt;
}

std::optional<unsigned short> codeOf(char16_t)
{
    return std::nullopt;
}

} // namespace tandrel::system_code_page_932
