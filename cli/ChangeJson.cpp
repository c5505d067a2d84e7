#include "cli/ChangeJson.h"

#include "cli/JsonWriter.h"
#include "league/PlayerRecords.h"

namespace trivane::cli {

void writeChange(JsonWriter& json, const ChangeFields& change)
{
    // Escaped once for the many changes of a list.
    static const JsonWriter::Key id{"id"}, name{"name"}, rating{"rating"}, potential{"potential"}, old{"old"},
        now{"new"};
    json.beginObject();
    json.key(id);
    json.value(change.id);
    json.key(name);
    json.latin1Text(change.name);
    json.key(rating);
    json.text(ratingShortName(change.ratingIndex));
    json.key(potential);
    json.boolean(change.potential);
    json.key(old);
    json.value(change.oldValue);
    json.key(now);
    json.value(change.newValue);
    json.endObject();
}

} // namespace trivane::cli
