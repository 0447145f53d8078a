// The system's code page 932 gives, for every code and every BMP character, what the native
// build's ICU table with its fixes gives (the table named on the command line, written by
// code_page_932_table): so where a Qt for Windows has no ICU, the line carries the same bytes.
// Wine's code page 932 lacks the four bytes that Windows maps into the private use area (A0, FD,
// FE, FF); the line's code page takes those from its fixes on either converter, so under Wine
// they alone may differ.

#include "line_code_page_fixes.h"
#include "system_code_page_932.h"
#include "unit_check.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

using namespace tandrel;

namespace {

constexpr unsigned kNoCharacter = 0x30FB;
constexpr unsigned kNoCode = 0x3F;
constexpr int kMismatchesShown = 20;

bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Whether the line's code page decodes `code` from its own fixes, whatever the converter says.
bool fixedSingleByte(unsigned code)
{
    using line_code_page::kSingleByteCodes;
    return std::any_of(std::begin(kSingleByteCodes), std::end(kSingleByteCodes),
                       [code](const line_code_page::CodeFix& fix) { return fix.code == code; });
}

unsigned decoded(unsigned code)
{
    unsigned char bytes[2];
    const bool pair = code > 0xFF;
    if (pair) {
        bytes[0] = static_cast<unsigned char>(code >> 8);
        bytes[1] = static_cast<unsigned char>(code & 0xFF);
    } else {
        bytes[0] = static_cast<unsigned char>(code);
    }
    return system_code_page_932::characterOf({bytes, pair ? 2u : 1u}).value_or(kNoCharacter);
}

std::string encoded(unsigned character)
{
    const unsigned code =
        system_code_page_932::codeOf(static_cast<char16_t>(character)).value_or(kNoCode);
    char hex[8];
    std::snprintf(hex, sizeof hex, code > 0xFF ? "%04X" : "%02X", code);
    return hex;
}

} // namespace

int main(int argc, char** argv)
{
    UNIT_CHECK(system_code_page_932::available());
    std::ifstream table(argc > 1 ? argv[1] : "");
    if (!UNIT_CHECK(table.is_open()))
        return unit_check::result("tst_system_code_page_932");
    int decodes = 0;
    int encodes = 0;
    int mismatches = 0;
    const bool wine = underWine();
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        char kind = 0;
        unsigned from = 0;
        std::string expected;
        fields >> kind >> std::hex >> from >> expected;
        std::string got;
        char hex[8];
        if (kind == 'D') {
            ++decodes;
            std::snprintf(hex, sizeof hex, "%04X", decoded(from));
            got = hex;
        } else {
            ++encodes;
            got = encoded(from);
        }
        if (got == expected || (wine && kind == 'D' && fixedSingleByte(from)))
            continue;
        if (++mismatches <= kMismatchesShown)
            std::fprintf(stderr, "%c %X: the table has %s, the system %s\n", kind, from,
                         expected.c_str(), got.c_str());
    }
    std::printf("%d codes and %d characters compared, %d differ\n", decodes, encodes, mismatches);
    // Every byte from 80 (less the 60 lead bytes) and the 60 x 188 pairs, every BMP character
    // from U+0080 less the surrogates: the table is whole.
    UNIT_CHECK(decodes == 68 + 60 * 188);
    UNIT_CHECK(encodes == 0x10000 - 0x80 - 0x800);
    UNIT_CHECK(mismatches == 0);
    return unit_check::result("tst_system_code_page_932");
}
