#pragma once

#include "parameter_description/scaled_number.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// What the engineer knows of each parameter beyond the catalogue, from the drive's manual: its
// unit and scale, whether its 16 bits are signed, its limits and default. It is kept as a csv
// file with one row per parameter, which the tools read and `tandrel-file describe` writes.

namespace tandrel {

struct DescribedParameter {
    int number = 0;
    int linkRange = 0;
    QString group; // as the catalogue has them
    QString name;
    QString unit; // empty: none
    Scale scale;  // 1 when the row gives none
    bool isSigned = false;
    // In steps of the scale, read as signed or unsigned 16 bits as the row says.
    std::optional<std::int32_t> minimum;
    std::optional<std::int32_t> maximum;
    std::optional<std::int32_t> defaultValue;
    QString note;
};

// The lowest and highest number of steps that a parameter's 16 bits hold, signed or not.
std::pair<std::int32_t, std::int32_t> heldSteps(bool isSigned);

struct ParameterDescription {
    std::vector<DescribedParameter> parameters; // in the order of the file

    // The row of a parameter, or nullptr when the description has none.
    const DescribedParameter* find(int number, int linkRange) const;
};

// Every catalogue parameter, with the units the quick panel shows: parameters 4, 5 and 26 in
// steps of 0.01 Hz, 7 and 8 in steps of 0.01 s; nothing else is known.
ParameterDescription builtInDescription();

// The description as a csv file (UTF-8, LF): a header line with the column names, then one line
// per parameter; a field is quoted only where it holds a comma, a quote or a line break.
QByteArray parameterDescriptionCsv(const ParameterDescription& description);

struct DescriptionRead {
    std::optional<ParameterDescription> description; // only when there is no fault
    QStringList faults;                              // "FILE:LINE: what is wrong", each line's
};

// Reads the csv that parameterDescriptionCsv() writes, `path` naming it in the faults. The
// header names each column once, in any order; number, link range, group and name are needed,
// unit, scale, signed, minimum, maximum, default and note may be left out. Every fault is listed:
// a row that names no catalogue parameter (or names one twice), a unit without a scale, a scale,
// a limit or a default that is no number, "signed" other than yes, no or empty, a limit or
// default that the parameter's 16 bits cannot hold, a minimum above its maximum, a default
// outside the limits.
DescriptionRead readParameterDescription(const QByteArray& csv, const QString& path);

} // namespace tandrel
