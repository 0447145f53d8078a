#pragma once

// A parameter set in a file of one of three forms, told by the name's extension alone (in any
// case): a Jet database (.mdb), the csv text of paramFileCsv() (.csv) or the JSON of
// paramFileJson() (.json). Every tool that reads or writes a set goes through here, so that a name
// means the same form to each of them.

#include "parameter_description/parameter_description.h"
#include "platform/jet/jet.h"
#include "store/param_file_reader.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tandrel {

enum class SetFileForm { Mdb, Csv, Json };

// The form of `path`, or nothing for another extension.
std::optional<SetFileForm> setFileFormOf(const QString& path);

// "x.txt: a parameter set is named .mdb, .csv or .json": why a name of no form is refused.
QString unknownFormText(const QString& path);

struct SetFileRead {
    std::optional<ParamFileContent> content;
    QString failure; // in English, naming the file (and a csv's line); empty with content
    QStringList moreFailures = {}; // further faults of a csv, each naming its line
    // Of a csv or json read with a description: each value outside its limits, which a command
    // that writes the set refuses (parameter_description/exported_csv.h).
    QStringList outsideLimits = {};
};

// The set in `path`, checked as the window's open checks a file; a .mdb also passes the engine's
// check of the whole file (readVerifiedParamFile). A csv's number column is read with
// `description` (or none).
SetFileRead readSetFile(const QString& path, const ParameterDescription* description);

// The rows of `table` with their fields in param_file::fields() order, as writeSetFile() takes
// them; a field the table lacks is a null.
std::vector<jet::Row> rowsInFieldOrder(const jet::Table& table);

struct SetFileWrite {
    QString failure;        // in English; empty when the set is in the file
    bool unchanged = false; // the file held the same rows already and was not touched
};

// Writes `rows` (in param_file::fields() order) to `path` in the form of its name, a text's
// numbers with `description` (or none), replacing the file only once the new one is complete. When
// the file holds the same rows with the same values already, it is left as it is, bytes and time
// stamp, so that an unchanged set makes no change for a version control system. Never throws.
SetFileWrite writeSetFile(const QString& path, const std::vector<jet::Row>& rows,
                          const ParameterDescription* description);

} // namespace tandrel
