#include "page_file.h"

#include "error_context.h"
#include "header_mask.h"

#include <algorithm>
#include <string_view>

namespace jet {

namespace {

std::string_view pageTypeName(std::uint8_t type)
{
    switch (static_cast<format::PageType>(type)) {
    case format::PageType::Header: return "header";
    case format::PageType::Data: return "data";
    case format::PageType::TableDefinition: return "table definition";
    case format::PageType::IndexNode: return "index node";
    case format::PageType::IndexLeaf: return "index leaf";
    case format::PageType::UsageBitmap: return "usage bitmap";
    }
    return "unknown";
}

std::string describePageType(std::uint8_t type)
{
    return hex(type) + " (" + std::string(pageTypeName(type)) + ")";
}

std::string printable(ConstBytes bytes)
{
    std::string text;
    for (const auto byte : bytes) {
        if (byte == 0)
            break;
        text.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?');
    }
    return text;
}

// Checks that `bytes` start with the header of an unencoded Jet 4.0 database; returns that header
// page unmasked.
std::array<std::uint8_t, format::PageSize> checkedHeader(ConstBytes bytes)
{
    if (bytes.size() < format::PageSize) {
        throw Error("not a Jet database: the file has " + std::to_string(bytes.size())
                    + " bytes, less than one " + std::to_string(format::PageSize)
                    + "-byte header page");
    }
    const ConstBytes raw = bytes.first(format::PageSize);
    if (!std::equal(format::HeaderMagic.begin(), format::HeaderMagic.end(), raw.begin())) {
        throw Error("not a Jet database: " + pageLocation(format::HeaderPage) + " offset 0 holds "
                    + hexBytes(raw.first(format::HeaderMagic.size())) + ", expected "
                    + hexBytes(format::HeaderMagic));
    }
    // The version byte first: ACE files also name another engine, and the version says more.
    const auto version = raw[format::OffsetVersion];
    if (version != format::VersionJet4) {
        const std::string kind = version == format::VersionJet3
                                     ? "a Jet 3 (Access 97) database"
                                     : "an ACE (Access 2007 or later) database";
        throw Error("unsupported format: version byte " + hex(version) + " at offset "
                    + hex(format::OffsetVersion) + " marks " + kind + ", expected "
                    + hex(format::VersionJet4) + " (Jet 4.0)");
    }
    const auto engineName = raw.subspan(format::OffsetEngineName, format::EngineNameLength);
    if (printable(engineName) != format::JetEngineName) {
        throw Error("not a Jet database: engine name at offset " + hex(format::OffsetEngineName)
                    + " is \"" + printable(engineName) + "\", expected \"" + format::JetEngineName
                    + "\"");
    }

    std::array<std::uint8_t, format::PageSize> header{};
    std::copy(raw.begin(), raw.end(), header.begin());
    toggleHeaderMask(header);
    const auto key = readU32(header, format::OffsetDatabaseKey);
    if (key != 0) {
        throw Error("unsupported format: the database is encoded (database key " + hex(key)
                    + " at offset " + hex(format::OffsetDatabaseKey) + ", expected 0)");
    }
    return header;
}

} // namespace

std::string incompletePage(std::uint32_t number, std::size_t bytesInto)
{
    return pageLocation(number) + " is incomplete: the file ends " + std::to_string(bytesInto)
           + " bytes into it";
}

PageFile::PageFile(ConstBytes bytes)
    : m_bytes(bytes), m_pageCount(static_cast<std::uint32_t>(
                          std::min<std::size_t>(bytes.size() / format::PageSize, UINT32_MAX))),
      m_header(checkedHeader(bytes))
{
}

std::size_t PageFile::bytesPastLastPage() const
{
    return m_bytes.size() - std::size_t{m_pageCount} * format::PageSize;
}

ConstBytes PageFile::page(std::uint32_t number) const
{
    if (number >= m_pageCount) {
        const auto start = static_cast<std::uint64_t>(number) * format::PageSize;
        if (start < m_bytes.size())
            throw Error(incompletePage(number, m_bytes.size() - start));
        throw Error(pageLocation(number) + " lies outside the file, which has "
                    + std::to_string(m_pageCount) + " pages");
    }
    if (number == format::HeaderPage)
        return m_header;
    return m_bytes.subspan(static_cast<std::size_t>(number) * format::PageSize, format::PageSize);
}

ConstBytes PageFile::page(std::uint32_t number, format::PageType expected) const
{
    const ConstBytes bytes = page(number);
    const auto type = bytes[format::OffsetPageType];
    if (type != static_cast<std::uint8_t>(expected)) {
        throw Error(pageLocation(number) + " offset " + hex(format::OffsetPageType)
                    + ": expected page type "
                    + describePageType(static_cast<std::uint8_t>(expected)) + ", found "
                    + describePageType(type));
    }
    return bytes;
}

} // namespace jet
