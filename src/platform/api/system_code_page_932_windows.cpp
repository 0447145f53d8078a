#include "system_code_page_932.h"

#include <windows.h>

namespace tandrel::system_code_page_932 {

namespace {

constexpr UINT kCodePage = 932;

} // namespace

bool available()
{
    return IsValidCodePage(kCodePage) != 0;
}

std::optional<char16_t> characterOf(std::span<const unsigned char> code)
{
    // A code that stands for nothing fails rather than coming back as the code page's stand-in.
    wchar_t characters[2]{};
    const int count =
        MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, reinterpret_cast<LPCCH>(code.data()),
                            static_cast<int>(code.size()), characters, 2);
    if (count != 1)
        return std::nullopt;
    return static_cast<char16_t>(characters[0]);
}

std::optional<unsigned short> codeOf(char16_t character)
{
    // Without WC_NO_BEST_FIT_CHARS the system sends a near character where there is no code of
    // its own; only where there is none either does it use the default character.
    const auto wide = static_cast<wchar_t>(character);
    char code[2]{};
    BOOL usedDefault = FALSE;
    const int count = WideCharToMultiByte(kCodePage, 0, &wide, 1, code, 2, nullptr, &usedDefault);
    if (count < 1 || usedDefault)
        return std::nullopt;
    const auto first = static_cast<unsigned char>(code[0]);
    if (count == 1)
        return first;
    return static_cast<unsigned short>(first << 8 | static_cast<unsigned char>(code[1]));
}

} // namespace tandrel::system_code_page_932
