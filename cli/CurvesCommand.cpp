/*
 * Registers the curves subcommand and, when run, computes four distributions from three numbers
 * alone, then prints them together with those numbers as one JSON line. CLI11 fills the members
 * while it parses, through DecimalRange, so run reads values already checked.
 */
#include "cli/CurvesCommand.h"

#include "cli/DecimalRange.h"
#include "cli/JsonOutput.h"
#include "curves/Curves.h"

namespace trivane::cli {

CurvesCommand::CurvesCommand(CLI::App& parent)
    : Command(parent.add_subcommand("curves", "Compute the straight, bell, log and exp curves over N rows"))
{
    m_app->add_option("N", m_count, "Number of rows (0..65535)")->required()->transform(DecimalRange(0, 65535));
    m_app->add_option("MIN", m_min, "Value of the bottom row (0..99)")->required()->transform(DecimalRange(0, 99));
    m_app->add_option("MAX", m_max, "Value of the top row (0..99)")->required()->transform(DecimalRange(0, 99));
}

void CurvesCommand::run(std::ostream& out, std::ostream& /*err*/)
{
    // The casts to 16 and 8 bits lose nothing because the options stop at 65535 and 99; a wider
    // range there would wrap here.
    const CurveSet curves = ApplyCurves(static_cast<std::uint16_t>(m_count), static_cast<std::uint8_t>(m_min),
                                        static_cast<std::uint8_t>(m_max));
    Json document = Json::object();
    document["n"] = m_count;
    document["min"] = m_min;
    document["max"] = m_max;
    document["straight"] = curves.straight;
    document["bell"] = curves.bell;
    document["log"] = curves.log;
    document["exp"] = curves.exp;
    writeJson(out, document);
}

} // namespace trivane::cli
