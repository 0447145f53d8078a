#pragma once

#include "model/value_rules.h"
#include "platform/jet/jet.h"
#include "store/param_file_format.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tandrel {

// One value that an open puts into the value table.
struct LoadedCell {
    int number;
    int linkRange;
    QString value;
};

// A parameter file read whole and checked, ready to be applied.
struct ParamFileContent {
    jet::Table table; // the table as stored, every field
    // One per cell of the value table, ordered by link range, then number. When two rows name the
    // same cell, the later row of the table is the one kept.
    std::vector<LoadedCell> cells;
    // Rows whose link range is not a whole number from 0 to 9, whose number is not a whole number
    // from 0 to 999, or that hold no value.
    int passedOver = 0;
};

// Why an open refuses a file; each front end words it.
struct ParamFileRefusal {
    enum class Reason {
        NotJet,       // not readable as a Jet database: engineText says why
        NoTable,      // no table param_file::kTable
        MissingField, // no field `field`
        FieldNotText, // the field `field` holds no text
        DamagedRow,   // row `row` lacks fields
        NotANumber,   // the field `field` of row `row` holds no number
        NotAValue,    // row `row` would load `text`, which is no value: `valueFault` says why
        Damaged,      // the engine's check of the whole file finds `faults` faults, the first
                      // in engineText
    };
    Reason reason = Reason::NotJet;
    param_file::FieldIndex field = param_file::kFieldCount;
    std::size_t row = 0; // counted from 1, in the table's order
    QString engineText;  // the engine's own words (English)
    ValueFault valueFault = ValueFault::NotFourHexDigits;
    QString text{}; // the value refused
    std::size_t faults = 0;
};

// What reading a parameter file gave: its content, or why an open refuses the file.
struct ParamFileRead {
    std::optional<ParamFileContent> content;
    ParamFileRefusal refusal; // when there is no content
};

// Reads and checks the whole file before anything is applied, so that a file refused halfway
// loads nothing. Never throws for a bad file.
ParamFileRead readParamFile(const QString& path);
// The same after the engine's check of the whole file (jet::verifyDatabase: pages, usage maps,
// row counts, indexes), which refuses a damaged file that would still load, perhaps with rows
// missing.
ParamFileRead readVerifiedParamFile(const QString& path);
ParamFileRead readParamFile(const jet::Database& database);
// The same checks of a table that comes from elsewhere, such as the rows of a csv text.
ParamFileRead readParamTable(jet::Table table);

} // namespace tandrel
