/*
 * Tells every fault, not just the first, and counts as loaded when there was none, so true with an
 * empty description means that the command goes on without one.
 */
#include "description_option.h"

#include "cli_model/shown_text.h"
#include "parameter_description/description_source.h"

namespace tandrel {

bool loadDescription(const QString& given, QTextStream& err,
                     std::optional<ParameterDescription>& description)
{
    DescriptionRead read = chosenDescription(given);
    for (const QString& fault : read.faults)
        err << "tandrel-file: " << printable(fault) << '\n';
    description = std::move(read.description);
    return read.faults.isEmpty();
}

} // namespace tandrel
