#pragma once

// Page-numbered, read-only access to the bytes of a Jet 4.0 database. The constructor checks the
// header page and refuses anything that is not an unencoded Jet 4.0 file; page() refuses page
// numbers outside the file, incomplete pages and pages of an unexpected type. The bytes are not
// owned.

#include "byte_codec.h"
#include "format.h"

#include <array>
#include <cstdint>
#include <string>

namespace jet {

class PageFile {
public:
    explicit PageFile(ConstBytes bytes);

    // Number of complete pages in the file.
    std::uint32_t pageCount() const { return m_pageCount; }
    // Bytes after the last complete page: a file cut short, or grown by something other than pages.
    std::size_t bytesPastLastPage() const;

    ConstBytes page(std::uint32_t number) const;
    // The page, after checking that its type byte is `expected`.
    ConstBytes page(std::uint32_t number, format::PageType expected) const;

    // The header page with its masked region already unmasked.
    ConstBytes header() const { return m_header; }

private:
    ConstBytes m_bytes;
    std::uint32_t m_pageCount = 0;
    std::array<std::uint8_t, format::PageSize> m_header{};
};

// What a page the file ends inside, `bytesInto` bytes after its start, is said to be.
std::string incompletePage(std::uint32_t number, std::size_t bytesInto);

} // namespace jet
