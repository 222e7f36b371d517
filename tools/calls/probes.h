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

/* The probe scripts of that library; cautious ones leave out the inputs a
   cautious random script leaves out. */
const std::vector<Script> &probe_scripts(const Catalogue &c, bool cautious);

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

/* A currency library's conversions: the exports and table rows whose
   names say they convert, each with the roles of its arguments. */
class Conversoes {
public:
    /* fx: fxlib's convention, where every integer is a number of decimals
       or a decimals kind, and a row's last Number is one too. */
    Conversoes(const Catalogue &c, const std::vector<ufengine::Row> &rows, bool fx);
    /* Every conversion with those arguments. */
    void put(const Conversao &x, Script &s) const;

private:
    struct Alvo {
        Step step;                 // its name and kind
        std::vector<char> papeis;  // a role per argument: v amount, c rate, f flag, d decimals, t kind
    };
    std::vector<Alvo> alvos_;
};

/* The probes of each library (sumlib_probes.cpp, ...). */
std::vector<Script> sumlib_probes(bool cautious);
std::vector<Script> monlib_probes(bool cautious);
std::vector<Script> fxlib_probes(bool cautious);

/* sumlib's probe documents (sumlib_document_probes.cpp). */
void sumlib_documentos(std::vector<Script> &out, bool cautious);

/* Every reader of sumlib's record by the handle of step h, and every other
   row called with it, as a random document ends (sumlib_calls.cpp). */
void sumlib_read_all(Script &s, int h, bool cautious);

}  // namespace calls

#endif
