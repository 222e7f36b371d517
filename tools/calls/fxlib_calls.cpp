/*
 * fxlib's exports and the scripts put to them: a set-up, then conversions
 * at historic and current rates, switches of the working and stock
 * currencies, names and decimals through the three paths, mixed.
 */
#include "fxlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"
#include "tools/calls/signature.h"

namespace calls {
namespace {

/* What the scripts put (Catalogue::scripts_text). */
constexpr const char *kScripts =
    "a set-up of the currencies, then conversions at historic and current rates, switches of the working "
    "and stock currencies, names and decimals through the plain, proxy and report paths; the entry points";

// The definition strings of the table rows, one per line of the included file, handed to rows_once
// both for picking rows in scripts and as the catalogue's rows.
constexpr const char *kDefinicoes[] = {
#include "fxlib_definitions.inc"
};

/* Every conversion takes the amount, then rates, then a decimals kind or
   number of decimals. */
constexpr const char *kConversoes[] = {
    "TransfMOrigMBase",
    "TransfMOrigMBaseCmbAct",
    "TransfMOrigMAlt",
    "TransfMOrigMTrb",
    "TransfMOrigMTrbCmbAct",
    "TransfMOrigMStk",
    "TransfMOrigMEsp",
    "TransfMBaseMAlt",
    "TransfMBaseMAltCmbAct",
    "TransfMBaseMEsp",
    "TransfMBaseMTrb",
    "TransfMBaseMTrbCmbAct",
    "TransfMAltMBase",
    "TransfMMAltMBaseCmbAct",
    "TransfMAltMTrb",
    "TransfMTrbMBase",
    "TransfMTrbMAlt",
    "TransfMStkMTrb",
    "TransfMStkMTrbCmbAct",
    "SeleccionaValorMTrb",
    "CRUFLPROXY_TransfMOrigMTrb",
    "CRUFLPROXY_TransfMOrigMTrbCmbAct",
    "CRUFLPROXY_TransfMOrigMBase",
    "CRUFLPROXY_TransfMOrigMAlt",
    "CRUFLPROXY_TransfMOrigMEsp",
    "CRUFLPROXY_TransfMBaseMTrb",
    "CRUFLPROXY_TransfMBaseMTrbCmbAct",
    "CRUFLPROXY_TransfMBaseMEsp",
    "CRUFLPROXY_TransfMBaseMAlt",
    "CRUFLPROXY_TransfMStkMTrb",
    "CRUFLPROXY_TransfMStkMTrbCmbAct",
    "CRUFLPROXY_SeleccionaValorMTrb",
};
// Exports that take no arguments, called with an empty argument list by uma_chamada and passed to
// the catalogue as its decimals list.
constexpr const char *kDecimais[] = {"CasasDecimaisPrecUnitMBase",           "CasasDecimaisPrecUnitMAlt",
                                     "CasasDecimaisPrecUnitMTrab",           "CRUFLPROXY_CasasDecimaisMBase",
                                     "CRUFLPROXY_CasasDecimaisMTrab",        "CRUFLPROXY_CasasDecimaisMAlt",
                                     "CRUFLPROXY_CasasDecimaisPrecUnitMBase"};
// Exports given a single output buffer, 80 bytes in uma_chamada, passed to the catalogue as its
// names list.
constexpr const char *kNomes[] = {"CRUFLPROXY_NomeDivisaTrb", "CRUFLPROXY_NomeDivisaTrbSimples",
                                  "CRUFLPROXY_NomeDivisaBase", "CRUFLPROXY_NomeDivisaAlt"};
/* Every conversion, plain, proxy and table row, with the roles of its
   arguments (Roles). */
const std::vector<Roles> kPapeis = {
    {"SeleccionaValorMTrb", "vc"},
    {"TransfMAltMBase", "vcct"},
    {"TransfMAltMTrb", "vcct"},
    {"TransfMBaseMAlt", "vcct"},
    {"TransfMBaseMAltCmbAct", "vt"},
    {"TransfMBaseMEsp", "vccd"},
    {"TransfMBaseMTrb", "vcct"},
    {"TransfMBaseMTrbCmbAct", "vt"},
    {"TransfMMAltMBaseCmbAct", "vt"},
    {"TransfMOrigMAlt", "vcct"},
    {"TransfMOrigMBase", "vcct"},
    {"TransfMOrigMBaseCmbAct", "vct"},
    {"TransfMOrigMEsp", "vccd"},
    {"TransfMOrigMStk", "vccct"},
    {"TransfMOrigMTrb", "vccct"},
    {"TransfMOrigMTrbCmbAct", "vct"},
    {"TransfMStkMTrb", "vcct"},
    {"TransfMStkMTrbCmbAct", "vt"},
    {"TransfMTrbMAlt", "vcct"},
    {"TransfMTrbMBase", "vcct"},
    {"CRUFLPROXY_SeleccionaValorMTrb", "vc"},
    {"CRUFLPROXY_TransfMBaseMAlt", "vcct"},
    {"CRUFLPROXY_TransfMBaseMEsp", "vccd"},
    {"CRUFLPROXY_TransfMBaseMTrb", "vcct"},
    {"CRUFLPROXY_TransfMBaseMTrbCmbAct", "vt"},
    {"CRUFLPROXY_TransfMOrigMAlt", "vcct"},
    {"CRUFLPROXY_TransfMOrigMBase", "vcct"},
    {"CRUFLPROXY_TransfMOrigMEsp", "vccd"},
    {"CRUFLPROXY_TransfMOrigMTrb", "vccct"},
    {"CRUFLPROXY_TransfMOrigMTrbCmbAct", "vct"},
    {"CRUFLPROXY_TransfMStkMTrb", "vcct"},
    {"CRUFLPROXY_TransfMStkMTrbCmbAct", "vt"},
    {"CRWTransfMOrigMTrb", "vccct"},
    {"CRWTransfMOrigMTrbCmbAct", "vct"},
    {"CRWTransfMOrigMBase", "vcct"},
    {"CRWTransfMBaseMTrb", "vcct"},
    {"CRWTransfMBaseMTrbCmbAct", "vt"},
    {"CRWTransfMBaseMEsp", "vccd"},
    {"CRWTransfMOrigMAlt", "vcct"},
    {"CRWTransfMBaseMAlt", "vcct"},
    {"CRWTransfMStkMTrb", "vcct"},
    {"CRWTransfMStkMTrbCmbAct", "vt"},
    {"CRWTransfMOrigMEsp", "vccd"},
    {"CRWSeleccionaValorMTrb", "vc"},
};

// Pushes one InicializaDivisas call with twelve arguments in the order its signature takes them:
// text, double, two integers, text, double, four integers, text, integer.
void inicializa(Draw &d, Script &s) {
    s.push_back(plain("InicializaDivisas", {T(d.name(31)), D(d.rate()), I(d.decimals()), I(d.decimals()), T(d.name(31)),
                                            D(d.rate()), I(d.decimals()), I(d.decimals()), I(d.decimals()),
                                            I(d.decimals()), T(d.name(31)), I(d.flag())}));
}

/* Every export, with the signature its header declares. */
std::vector<Entry> exports() {
    // Each UF_EXPORT line of the included list becomes one Entry whose signature comes from the
    // function's declared type through decltype, so a change in the header changes the arguments
    // passed.
    return {
#define UF_EXPORT(function, elf_name, name) ::calls::entry<decltype(&function)>(elf_name, name),
#include "fxlib_functions.inc"
#undef UF_EXPORT
    };
}

void uma_chamada(Draw &d, Script &s) {
    // Branches 0 to 2 all lead to a conversion, giving conversions three of the nine values; any
    // value from 8 up falls to the default.
    switch (d.below(9)) {
    case 0:
    case 1:
    case 2: {
        const std::string n = d.pick(kConversoes);
        std::vector<Value> a;
        // Arguments follow the catalogue's signature: integers get decimals, the first double gets
        // the amount and every later double a rate, so (F64, F64, F64, I32) gives amount, rate,
        // rate, decimals. find must return an entry for every name in kConversoes.
        for (In k : fxlib_catalogue().find(n)->signature.args)
            a.push_back(k == In::I32 ? I(d.decimals()) : D(a.empty() ? d.amount() : d.rate()));
        s.push_back(plain(n, a));
        break;
    }
    // A table row, called through the report path.
    case 3: s.push_back(any_row(d, d.pick(rows_once<kDefinicoes>()))); break;
    case 4:
        // Half the time one of the argument-free decimals exports is called, otherwise
        // NumCasasDecimais with a flag and a number of decimals.
        if (d.chance(50)) {
            s.push_back(plain(d.pick(kDecimais), {}));
        } else {
            s.push_back(plain("NumCasasDecimais", {I(d.flag()), I(d.decimals())}));
        }
        break;
    // One of the name exports, given a fresh output buffer.
    case 5: s.push_back(plain(d.pick(kNomes), {d.name_buffer(80, 31)})); break;
    case 6: s.push_back(plain("SetCambioHistorico", {I(d.flag())})); break;
    case 7:
        // Half the time the display currency is set from a flag, otherwise it is swapped with no
        // argument.
        s.push_back(d.chance(50) ? plain("SetDivisaVisualizacao", {I(d.flag())})
                                 : plain("TrocaDivisaVisualizacao", {}));
        break;
    // Any other value re-initialises the stock currency with a flag and a number of decimals,
    // mixing set-up changes in among the conversions.
    default: s.push_back(plain("InicializaDivisasStk", {I(d.flag()), I(d.decimals())})); break;
    }
}

}  // namespace

// Built once on first use; currency_catalogue receives the base fields together with the roles,
// decimals and names lists.
const Catalogue &fxlib_catalogue() {
    static const Catalogue c = currency_catalogue(
        {"fxlib", exports(), currency_script<inicializa, uma_chamada>, fxlib_probes, rows_once<kDefinicoes>, kScripts},
        kPapeis, kDecimais, kNomes);
    return c;
}

}  // namespace calls
