/*
 * Probes: the fixed calls a comparison puts before its random scripts.
 *
 * An old library differs from ours where the arithmetic turns a corner: a
 * rounding at its half-way point or its tolerance, an amount in words at a
 * group boundary, an EAN-13 first digit or check digit, a totals document
 * with a line type, a discount or a rounding setting of its own, a
 * conversion with zero, equal or unequal rates.  Random inputs reach those
 * corners rarely, so each library's probes walk them all, for every export
 * and table row that reaches them, the same on every run.
 */
#ifndef CALLS_PROBES_H
#define CALLS_PROBES_H

#include <cstdint>
#include <vector>

#include "tools/calls/calls.h"
#include "tools/engine/engine.h"

namespace calls {

/* One script of the probes, with the name of the probe that put it. */
struct ProbeScript {
    const char *name;
    Script script;
    bool sweep;  // put by a probe of many scripts
};

/* The probe scripts of that library, made from its table of probes on
   first use; cautious ones leave out the probes of inputs a cautious random
   script leaves out, and the inputs such a script leaves out; without
   `sweeps`, the probes of single cases alone. */
const std::vector<ProbeScript> &probe_scripts(const Catalogue &c, bool cautious, bool sweeps = true);

/* The frame's probes, alike in every library: the entry points and their
   tables, every table row short of each parameter, with one more, and
   with integers given as fractions of the engine's Numbers. */
std::vector<Probe> frame_probes();

/* Their row in a library's table of probes. */
inline const Probe kFrameProbes{"the frame's probes", nullptr, nullptr, true, true};

/* Values of x, both signs, at which rounding to d decimals turns: one unit
   of the last place below, at and above the half-way point and each
   tolerance of both rounding variants, for a few integral parts. */
std::vector<double> rounding_edges(int d);

/* One conversion's arguments by their roles: the amount, the rates in the
   order the export takes them, a UEM flag, a number of decimals and a
   decimals kind. */
struct Conversao {
    double valor;
    double cambios[3];
    int32_t flag, casas, tipo;
};

/* A currency library's conversions (Catalogue::conversions), each put
   with one set of arguments by their roles. */
class Conversoes {
public:
    explicit Conversoes(const Catalogue &c);
    /* Every conversion with those arguments. */
    void put(const Conversao &x, Script &s) const;
    /* Those whose name holds `part` only. */
    void put(const Conversao &x, const char *part, Script &s) const;

private:
    struct Alvo {
        Step step;           // its name and kind
        const char *papeis;  // Roles::roles
    };
    std::vector<Alvo> alvos_;
};

/* Every decimals and name reader of the settings (Catalogue::decimals and
   names), each name into a buffer that holds `before`; and every table row
   without parameters. */
void le_definicoes(const Catalogue &c, const std::vector<ufengine::Row> &rows, const char *before, Script &s);

/* The probes of each library, in the order they are put
   (sumlib_probes.cpp, ...). */
const std::vector<Probe> &sumlib_probes();
const std::vector<Probe> &monlib_probes();
const std::vector<Probe> &fxlib_probes();

/* sumlib's probe documents (sumlib_document_probes.cpp): the sweeps over
   line types, discounts and rates, and one probe for each case of the
   totals worth trying on its own. */
std::vector<Probe> sumlib_document_probes();

/* Every reader of sumlib's record by the handle of step h, and every other
   row called with it, as a random document ends (sumlib_calls.cpp). */
void sumlib_read_all(Script &s, int h, bool cautious);

}  // namespace calls

#endif
