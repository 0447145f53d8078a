#pragma once

// Every number of the Jet 4.0 (Access 2000) file format that the engine reads or writes, by name.
// Offsets are in bytes from the start of the structure they belong to; all integers are
// little-endian. Parsing and building code spells no raw offset: it names one of these.

#include <array>
#include <cstddef>
#include <cstdint>

namespace jet::format {

// ---- Pages ------------------------------------------------------------------------------------
inline constexpr std::size_t PageSize = 4096;
// Jet 4.0 databases are at most 2 GiB; a larger file is refused before it is loaded.
inline constexpr std::size_t MaxDatabaseSize = std::size_t{2} << 30;
// Byte 0 of every page: what the page holds. Byte 1 is always PageMarker.
enum class PageType : std::uint8_t {
    Header = 0x00,
    Data = 0x01, // table rows, usage-map rows, long-value (LVAL) rows
    TableDefinition = 0x02,
    IndexNode = 0x03,
    IndexLeaf = 0x04,
    UsageBitmap = 0x05, // one page of a reference usage map
};
inline constexpr std::size_t OffsetPageType = 0;
inline constexpr std::size_t OffsetPageMarker = 1;
inline constexpr std::uint8_t PageMarker = 0x01;

// Fixed roles: page 0 is the header, page 1 the global usage map, page 2 MSysObjects' TDEF.
inline constexpr std::uint32_t HeaderPage = 0;
inline constexpr std::uint32_t GlobalUsageMapPage = 1;
inline constexpr std::uint32_t CatalogTdefPage = 2;

// ---- Header page (page 0) ---------------------------------------------------------------------
inline constexpr std::size_t OffsetHeaderMagic = 0x00; // 00 01 00 00
inline constexpr std::array<std::uint8_t, 4> HeaderMagic{0x00, 0x01, 0x00, 0x00};
inline constexpr std::size_t OffsetEngineName = 0x04; // "Standard Jet DB" + NUL
inline constexpr std::size_t EngineNameLength = 16;
inline constexpr char JetEngineName[] = "Standard Jet DB";
inline constexpr std::size_t OffsetVersion = 0x14;
inline constexpr std::uint8_t VersionJet3 = 0x00;
inline constexpr std::uint8_t VersionJet4 = 0x01; // 2, 3, 5, 6: ACE 12/14/16/17
// Bytes [MaskedStart, MaskedStart + MaskedLength) are XORed with the RC4 keystream of
// HeaderMaskKey.
inline constexpr std::size_t OffsetMaskedStart = 0x18;
inline constexpr std::size_t MaskedLength = 128;
inline constexpr std::array<std::uint8_t, 4> HeaderMaskKey{0xC7, 0xDA, 0x39, 0x6B};
// The rest lie inside the masked region and are read after unmasking.
inline constexpr std::size_t OffsetCodePage = 0x3C;    // u16: 1252, 932, ...
inline constexpr std::size_t OffsetDatabaseKey = 0x3E; // u32: not 0 = pages 1.. RC4-encoded
inline constexpr std::size_t OffsetPassword = 0x42;    // 40 bytes, XORed with the date mask
inline constexpr std::size_t PasswordLength = 40;
inline constexpr std::size_t OffsetSortOrder = 0x6E;        // u16 LCID: 0x0409, 0x0411
inline constexpr std::size_t OffsetSortOrderVersion = 0x71; // u8: 0 = General legacy
inline constexpr std::size_t OffsetCreationDate = 0x72;     // double, OLE date

// ---- Row pointers -----------------------------------------------------------------------------
// 4 bytes: byte 0 the row number, bytes 1..3 the page (read as one u32: page << 8 | row).
inline constexpr std::size_t RowPointerSize = 4;
inline constexpr unsigned RowPointerPageShift = 8;
inline constexpr std::uint32_t RowPointerRowMask = 0xFF;

// ---- Data pages -------------------------------------------------------------------------------
inline constexpr std::size_t OffsetDataFreeSpace = 2;   // u16
inline constexpr std::size_t OffsetDataOwner = 4;       // u32: owning TDEF page
inline constexpr std::size_t OffsetDataRowCount = 12;   // u16
inline constexpr std::size_t OffsetDataRowOffsets = 14; // u16 per row
inline constexpr std::size_t DataPageHeaderSize = 14;
inline constexpr std::size_t RowOffsetSize = 2;
inline constexpr std::size_t MaxRowsPerPage = 255; // row numbers are one byte
// Bits of an entry in the row-offset table.
inline constexpr std::uint16_t RowOffsetMask = 0x1FFF;
inline constexpr std::uint16_t RowFlagOverflowTarget = 0x8000;  // reached only through a pointer
inline constexpr std::uint16_t RowFlagOverflowPointer = 0x4000; // the row is a pointer elsewhere
inline constexpr std::uint16_t RowFlagDeleted = 0xC000;         // both bits

// ---- Long-value (LVAL) pages ------------------------------------------------------------------
inline constexpr std::size_t OffsetLvalSignature = 4;
inline constexpr std::array<std::uint8_t, 4> LvalSignature{'L', 'V', 'A', 'L'};

// ---- Usage maps -------------------------------------------------------------------------------
inline constexpr std::size_t OffsetUsageMapType = 0;    // u8 at the start of the map row
inline constexpr std::uint8_t UsageMapInline = 0x00;    // then u32 start page, then bitmap
inline constexpr std::uint8_t UsageMapReference = 0x01; // then u32 bitmap page numbers
inline constexpr std::size_t OffsetInlineMapStartPage = 1;
inline constexpr std::size_t OffsetInlineMapBitmap = 5;
inline constexpr std::size_t OffsetReferenceMapPages = 1;
inline constexpr std::size_t UsageMapRowSize = 69;     // as Access writes them: 512 pages
inline constexpr std::size_t OffsetBitmapPageBits = 4; // bitmap of a UsageBitmap page
inline constexpr std::uint32_t PagesPerBitmapPage = (PageSize - OffsetBitmapPageBits) * 8;

// ---- Table definition (TDEF) ------------------------------------------------------------------
inline constexpr std::size_t OffsetTdefFreeSpace = 2;          // u16
inline constexpr std::size_t OffsetTdefNextPage = 4;           // u32: continuation page, 0 = none
inline constexpr std::size_t OffsetTdefLength = 8;             // u32: header through the FF FF end
inline constexpr std::size_t OffsetTdefMagic = 12;             // u32 TdefMagic
inline constexpr std::size_t OffsetTdefRowCount = 16;          // u32 (may be stale)
inline constexpr std::size_t OffsetTdefAutoNumber = 20;        // u32
inline constexpr std::size_t OffsetTdefAutoNumberFlag = 24;    // u8 1
inline constexpr std::size_t OffsetTdefTableType = 40;         // u8
inline constexpr std::size_t OffsetTdefMaxColumns = 41;        // u16: never shrinks on delete
inline constexpr std::size_t OffsetTdefVarColumns = 43;        // u16
inline constexpr std::size_t OffsetTdefColumnCount = 45;       // u16
inline constexpr std::size_t OffsetTdefLogicalIndexCount = 47; // u32
inline constexpr std::size_t OffsetTdefRealIndexCount = 51;    // u32
inline constexpr std::size_t OffsetTdefOwnedMap = 55;          // row pointer
inline constexpr std::size_t OffsetTdefFreeMap = 59;           // row pointer
inline constexpr std::size_t TdefHeaderSize = 63;
// A continuation page starts 02 01, free (u16), next (u32); its payload follows.
inline constexpr std::size_t TdefContinuationHeaderSize = 8;
inline constexpr std::size_t TdefFreeSpaceReserve = 8; // free = page - tdef length - this
inline constexpr std::uint32_t TdefMagic = 0x00000659;
inline constexpr std::uint8_t TableTypeSystem = 0x53;
inline constexpr std::uint8_t TableTypeUser = 0x4E;
inline constexpr std::size_t RealIndexEntrySize = 12;      // before the column descriptors
inline constexpr std::size_t RealIndexDefinitionSize = 52; // after the column names
inline constexpr std::size_t LogicalIndexDefinitionSize = 28;
inline constexpr std::uint16_t TdefTerminator = 0xFFFF;
inline constexpr std::size_t MaxColumns = 255; // Jet's limit per table
inline constexpr std::size_t MaxIndexes = 32;  // Jet's limit per table

// Column descriptor, 25 bytes.
inline constexpr std::size_t ColumnDescriptorSize = 25;
inline constexpr std::size_t OffsetColumnType = 0;         // u8 ColumnType
inline constexpr std::size_t OffsetColumnMagic = 1;        // u32 TdefMagic
inline constexpr std::size_t OffsetColumnNumber = 5;       // u16: the null-mask bit
inline constexpr std::size_t OffsetColumnVarIndex = 7;     // u16: slot in the var-offset table
inline constexpr std::size_t OffsetColumnNumberAgain = 9;  // u16
inline constexpr std::size_t OffsetColumnSortOrder = 11;   // u16 LCID (text, memo)
inline constexpr std::size_t OffsetColumnSortVersion = 14; // u8
inline constexpr std::size_t OffsetColumnFlags = 15;       // u8 ColumnFlag*
inline constexpr std::size_t OffsetColumnExtraFlags = 16;  // u8
inline constexpr std::size_t OffsetColumnFixedOffset = 21; // u16: in the row's fixed area
inline constexpr std::size_t OffsetColumnLength = 23;      // u16: bytes
inline constexpr std::uint8_t ColumnFlagFixedLength = 0x01;
inline constexpr std::uint8_t ColumnFlagUpdatable = 0x02;
inline constexpr std::uint8_t ColumnFlagAutoNumber = 0x04;
inline constexpr std::uint8_t ColumnFlagSystem = 0x10;
inline constexpr std::uint8_t ColumnExtraFlagCompressedUnicode = 0x01;
inline constexpr std::size_t ColumnNameLengthSize = 2; // u16 byte length before each name
// Each long-value column's map pair after the index section: u16 column, two row pointers.
inline constexpr std::size_t LongValueMapEntrySize = 2 + 2 * RowPointerSize;

// On-disk column type codes.
enum class ColumnType : std::uint8_t {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
    Guid = 0x0F,
    Numeric = 0x10,
    AccessData = 0x11,
    Complex = 0x12,
};

// ---- Rows -------------------------------------------------------------------------------------
// A row: u16 column count, the fixed area, variable data, then (when the table has variable
// columns) u16 end-of-data, the var offsets in reverse and u16 var count, then the null mask.
inline constexpr std::size_t OffsetRowColumnCount = 0;
inline constexpr std::size_t RowColumnCountSize = 2;
inline constexpr std::size_t RowVarCountSize = 2;
inline constexpr std::size_t RowVarOffsetSize = 2;
inline constexpr std::size_t RowEndOfDataSize = 2;

// ---- Text -------------------------------------------------------------------------------------
// A text value starting with these bytes uses Jet 4 Unicode compression.
inline constexpr std::array<std::uint8_t, 2> CompressedTextMarker{0xFF, 0xFE};

// ---- Long values (memo, OLE) in a row ---------------------------------------------------------
// 12 bytes: u24 length, u8 flags, row pointer to an LVAL row, 4 unused; inline data follows.
inline constexpr std::size_t LongValueHeaderSize = 12;
inline constexpr std::size_t OffsetLongValueLength = 0;
inline constexpr std::size_t OffsetLongValueFlags = 3;
inline constexpr std::size_t OffsetLongValuePointer = 4;
inline constexpr std::uint8_t LongValueInline = 0x80;
inline constexpr std::uint8_t LongValueSingleRow = 0x40;
inline constexpr std::uint8_t LongValueChain = 0x00;
inline constexpr std::uint8_t LongValueFlagMask = 0xC0;

// ---- Catalog (MSysObjects) --------------------------------------------------------------------
inline constexpr std::int16_t ObjectTypeMask = 0x7F;
inline constexpr std::int16_t ObjectTypeTable = 1;
inline constexpr std::uint32_t ObjectFlagsSystemMask = 0x80000002;
inline constexpr std::uint32_t ObjectIdPageMask = 0x00FFFFFF;
inline constexpr char CatalogColumnId[] = "Id";
inline constexpr char CatalogColumnName[] = "Name";
inline constexpr char CatalogColumnType[] = "Type";
inline constexpr char CatalogColumnFlags[] = "Flags";

// ---- Dates ------------------------------------------------------------------------------------
// OLE dates count days from this day at midnight; the fraction is the time of day.
inline constexpr int OleDateEpochYear = 1899;
inline constexpr int OleDateEpochMonth = 12;
inline constexpr int OleDateEpochDay = 30;

// ==== Writing a new database ===================================================================
// Values that every Jet 4.0 file carries and whose meaning is unknown are written as Access-made
// files have them.

// ---- Header page (plaintext, before the mask is applied) ---------------------------------------
inline constexpr std::size_t OffsetHeaderConstantBlock = 0x18;
inline constexpr std::array<std::uint8_t, 24> HeaderConstantBlock{
    0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
inline constexpr std::size_t OffsetHeaderUnknown6A = 0x6A; // varies between Access files
inline constexpr std::uint16_t HeaderUnknown6A = 0x21AA;
inline constexpr std::size_t OffsetHeaderTrailer = 0x98; // outside the masked region
inline constexpr std::array<std::uint8_t, 8> HeaderTrailer{0x54, 0x06, 0x00, 0x00,
                                                           0x34, 0x2E, 0x30, 0x00};
// 256 u16 entries: the first differs, the rest repeat.
inline constexpr std::size_t OffsetHeaderPageTable = 0xE00;
inline constexpr std::size_t HeaderPageTableEntries = 256;
inline constexpr std::uint16_t HeaderPageTableFirst = 0x0101;
inline constexpr std::uint16_t HeaderPageTableRest = 0x0100;
// The empty password is stored as the password mask itself: the int32 of the truncated creation
// date, repeated over the field.
inline constexpr std::size_t PasswordMaskSize = 4;
// Creation date of the database whose owner and ACE SIDs below are known to belong together.
// The SIDs are masked per database by a rule tied to this date, so the two are kept as one set.
inline constexpr std::array<std::uint8_t, 8> CreationDateBytes{0xBC, 0x72, 0x1F, 0x7D,
                                                               0xF1, 0x9F, 0xE2, 0x40};

// ---- Global usage map (page 1) ----------------------------------------------------------------
// A data page owned by "1" with two 69-byte rows: an inline map in which a set bit means the page
// is free, and a second, all-zero row.
inline constexpr std::uint32_t GlobalUsageMapOwner = 1;
inline constexpr std::size_t GlobalUsageMapRows = 2;
inline constexpr std::uint32_t UsageMapPageOwner = 0; // pages holding usage-map rows
inline constexpr std::size_t InlineMapPages = (UsageMapRowSize - OffsetInlineMapBitmap) * 8;

// ---- Rows -------------------------------------------------------------------------------------
inline constexpr std::size_t MaxRowSize = 4060;

// ---- Column descriptor values ----------------------------------------------------------------
inline constexpr std::uint8_t ColumnFlagSystemBinary = 0x20; // Owner, SID
inline constexpr std::uint16_t SortOrderGeneral = 0x0409;
inline constexpr std::uint16_t MaxTextCharacters = 255;
inline constexpr std::size_t MaxObjectNameLength = 64;

// ---- Index definitions in a TDEF --------------------------------------------------------------
// Real index, 52 bytes.
inline constexpr std::size_t OffsetRealIndexSignature = 0;
inline constexpr std::uint32_t RealIndexSignature = 0x00000783;
inline constexpr std::size_t OffsetRealIndexColumns = 4; // 10 slots: u16 column, u8 order
inline constexpr std::size_t RealIndexColumnSlots = 10;
inline constexpr std::size_t RealIndexColumnSlotSize = 3;
inline constexpr std::uint16_t RealIndexUnusedColumn = 0xFFFF;
inline constexpr std::uint8_t RealIndexAscending = 0x01;
inline constexpr std::size_t OffsetRealIndexUsageMap = 34; // row pointer
inline constexpr std::size_t OffsetRealIndexRootPage = 38; // u32
inline constexpr std::size_t OffsetRealIndexFlags = 46;    // u8
inline constexpr std::uint8_t IndexFlagUnique = 0x01;
inline constexpr std::uint8_t IndexFlagIgnoreNulls = 0x02;
inline constexpr std::uint8_t IndexFlagRequired = 0x08;
inline constexpr std::uint8_t IndexFlagAccess = 0x80; // set on every Access index
// Real-index entry before the column descriptors: u32 0, u32 unique keys, u32 0.
inline constexpr std::size_t OffsetRealIndexEntryUniqueKeys = 4;
// Logical index, 28 bytes.
inline constexpr std::size_t OffsetLogicalIndexMagic = 0; // u32 TdefMagic
inline constexpr std::size_t OffsetLogicalIndexNumber = 4;
inline constexpr std::size_t OffsetLogicalIndexRealNumber = 8;
inline constexpr std::size_t OffsetLogicalIndexRelatedIndex = 13;
inline constexpr std::uint32_t NoRelatedIndex = 0xFFFFFFFF;
inline constexpr std::size_t OffsetLogicalIndexUnknown21 = 21; // 2 bytes, 04 04 in Access files
inline constexpr std::uint8_t LogicalIndexUnknown21 = 0x04;
inline constexpr std::size_t LogicalIndexUnknown21Length = 2;
inline constexpr std::size_t OffsetLogicalIndexType = 23;
inline constexpr std::uint8_t LogicalIndexPrimaryKey = 0x01;

// ---- Index pages (leaves 0x04 and intermediate nodes 0x03) ------------------------------------
inline constexpr std::size_t OffsetLeafFreeSpace = 2;      // u16
inline constexpr std::size_t OffsetLeafOwner = 4;          // u32: the table's TDEF page
inline constexpr std::size_t OffsetIndexPreviousPage = 12; // u32: same level, 0 = none
inline constexpr std::size_t OffsetIndexNextPage = 16;     // u32: same level, 0 = none
// u32, nodes only: the last child, which no entry of the node names (its keys sort after the
// node's last entry); 0 = none, every child named by an entry.
inline constexpr std::size_t OffsetIndexTailPage = 20;
// The first entry is stored whole; every later one leaves out the first this many bytes, which
// it shares with the first.
inline constexpr std::size_t OffsetIndexPrefixLength = 24; // u16
inline constexpr std::size_t OffsetLeafEntryBitmap = 27;   // bit n: an entry starts at n
inline constexpr std::size_t LeafEntriesStart = 0x1E0;
// A leaf entry: the key bytes, then the row's page (u24 big-endian) and row number (u8). A node
// entry repeats the last entry of its child page and then names that page (u32 big-endian).
inline constexpr std::size_t LeafEntryRowPointerSize = 4;
inline constexpr std::size_t NodeEntryChildPageSize = 4;
inline constexpr std::uint8_t IndexKeyAscendingStart = 0x7F; // leads each column's key
inline constexpr std::uint8_t IndexKeyNull = 0x00;           // a NULL column: the flag alone
// Text keys: the character codes, TextKeyEnd, the (here empty) extra bytes, TextKeyExtraEnd.
inline constexpr std::uint8_t TextKeyEnd = 0x01;
inline constexpr std::uint8_t TextKeyExtraEnd = 0x00;
// A descending text column's key is the ascending key complemented, then this one byte more.
inline constexpr std::uint8_t DescendingTextKeyEnd = 0x00;

// ---- Catalog rows that the Jet engine writes into every database ------------------------------
inline constexpr std::int16_t ObjectTypeDatabase = 2;
inline constexpr std::int16_t ObjectTypeContainer = 3;
inline constexpr std::uint32_t ObjectFlagsSystem = 0x80000000;
inline constexpr std::int32_t TopContainerId = 0x0F000000;
inline constexpr std::int32_t TablesContainerId = 0x0F000001;
inline constexpr std::int32_t DatabasesContainerId = 0x0F000002;
inline constexpr std::int32_t RelationshipsContainerId = 0x0F000003;
inline constexpr std::int32_t DatabaseObjectId = 0x10000000; // MSysDb

// ---- Security: owner SIDs and access masks -----------------------------------------------------
// The SIDs that go with CreationDateBytes, as one Access-made database holds them: the owner of
// the Jet objects, the owner of MSysDb and of user tables, and the three further SIDs that the ACE
// rows grant rights to (their roles are not documented; they are named by their bytes).
inline constexpr std::array<std::uint8_t, 2> EngineSid{0xA7, 0x31};
inline constexpr std::array<std::uint8_t, 2> AdminSid{0xA6, 0x33};
inline constexpr std::array<std::uint8_t, 2> GrantSidA733{0xA7, 0x33};
inline constexpr std::array<std::uint8_t, 2> GrantSidA736{0xA7, 0x36};
inline constexpr std::array<std::uint8_t, 102> GrantSidLong{
    0xA4, 0xF7, 0x46, 0x67, 0xE1, 0x71, 0x67, 0xEE, 0xD7, 0xB1, 0x0F, 0x8F, 0xFE, 0xEF, 0x76,
    0xFF, 0xAA, 0xE3, 0x66, 0x51, 0x05, 0xBD, 0xD2, 0x9D, 0x4D, 0x4B, 0x39, 0x52, 0xD9, 0xFB,
    0x9A, 0x07, 0x66, 0x0C, 0x5B, 0xD2, 0xD8, 0x7D, 0xDD, 0xB3, 0x1E, 0x65, 0x90, 0x19, 0x00,
    0x94, 0x89, 0xC2, 0x3C, 0x25, 0x6A, 0xCF, 0xDB, 0x34, 0x9A, 0x57, 0xAF, 0x50, 0xC5, 0x14,
    0x9A, 0x98, 0x30, 0xE6, 0x2C, 0x35, 0x55, 0x3F, 0x0E, 0x95, 0xCF, 0xB6, 0xEC, 0xB5, 0x70,
    0xB2, 0xF0, 0xA9, 0x9B, 0x1C, 0xDB, 0xCE, 0x60, 0x74, 0x7B, 0x7B, 0x13, 0xCF, 0x1D, 0xAF,
    0xC3, 0xD6, 0x18, 0x5F, 0x9C, 0x5B, 0xE4, 0xE8, 0x7E, 0x37, 0xED, 0xB3};
// Access masks (MSysACEs.ACM) as Jet grants them on a new database.
inline constexpr std::int32_t AcmFull = 0x000FFFFF;
inline constexpr std::int32_t AcmTablesContainer = 0x000FFEFF; // also what a new table gets
inline constexpr std::int32_t AcmContainerA736 = 0x000F00FE;
inline constexpr std::int32_t AcmDatabasesAdmin = 0x00060000;
inline constexpr std::int32_t AcmRelationshipsAdmin = 0x00060001;
inline constexpr std::int32_t AcmDatabaseAdmin = 0x0006000E;
inline constexpr std::int32_t AcmDatabaseA733 = 0x0000000E;
inline constexpr std::int32_t AcmSystemTableAdmin = 0x00060000;
inline constexpr std::int32_t AcmRelationshipsTableAdmin = 0x000E0000;
inline constexpr std::int32_t AcmCatalogLongSid = 0x00060054;
inline constexpr std::int32_t AcmSystemTableLongSid = 0x00060014;
inline constexpr std::int32_t AcmSystemTableA733 = 0x00000014;

} // namespace jet::format
