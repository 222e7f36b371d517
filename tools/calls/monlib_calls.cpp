/*
 * monlib's exports and the scripts put to them: a set-up, then
 * conversions, switches of the working currency, names and decimals
 * through the three paths, mixed.
 */
#include "monlib.h"
#include "tools/calls/inputs.h"
#include "tools/calls/probes.h"
#include "tools/calls/signature.h"

namespace calls {
namespace {

/* What the scripts put (Catalogue::scripts_text). */
constexpr const char *kScripts =
    "a set-up of the two currencies, then conversions, switches of the working currency, names and decimals "
    "through the plain, proxy and report paths; the entry points";

// The table rows' definitions, parsed once by rows_once on first use. Its static storage is what
// lets rows_once take the array itself as a template argument.
constexpr const char *kDefinicoes[] = {
#include "monlib_definitions.inc"
};

/* Conversions by their arguments after Valor. */
constexpr const char *kDeValor[] = {
    "ConverteMBaseMAlt",
    "ConverteMBaseMTrb",
    "ConverteMBaseMTrbPrecUnit",
    "ConverteMAltMBase",
    "ConverteMAltMTrb",
    "ConverteMTrbMBase",
    "ConverteMTrbMAlt",
    "ConverteIvaMBaseMAlt",
    "ConverteIvaMBaseMTrb",
    "ConverteIvaMAltMBase",
    "ConverteIvaMAltMTrb",
    "ConverteIvaMTrbMBase",
    "ConverteIvaMTrbMAlt",
    "CRUFLPROXY_ConverteIvaMBaseMAlt",
    "CRUFLPROXY_ConverteIvaMBaseMTrb",
    "CRUFLPROXY_ConverteMAltMBase",
    "CRUFLPROXY_ConverteMBaseMAlt",
    "CRUFLPROXY_ConverteMBaseMTrb",
    "CRUFLPROXY_ConverteMBaseMTrbPrecUnit",
};
// Conversions called with an amount, a rate and a flag, the roles "vcf" in kPapeis.
constexpr const char *kDeOrigem[] = {
    "ConverteMOrigMBase",
    "ConverteMOrigMBasePrecUnit",
    "ConverteMOrigMAlt",
    "ConverteMOrigMTrb",
    "ConverteMOrigMTrbPrecUnit",
    "ConverteIvaMOrigMBase",
    "ConverteIvaMOrigMAlt",
    "ConverteIvaMOrigMTrb",
    "CRUFLPROXY_ConverteIvaMOrigMTrb",
    "CRUFLPROXY_ConverteMOrigMAlt",
    "CRUFLPROXY_ConverteMOrigMBase",
    "CRUFLPROXY_ConverteMOrigMTrb",
};
// Conversions called with an amount, a rate, a flag and a number of decimals ("vcfd").
constexpr const char *kParaEspecifica[] = {"ConverteMBaseMEsp", "ConverteIvaMBaseMEsp", "CRUFLPROXY_ConverteMBaseMEsp"};
// Conversions called with an amount, a source rate and flag, a target rate and flag, then decimals
// ("vcfcfd").
constexpr const char *kOrigemEspecifica[] = {"ConverteMOrigMEsp", "CRUFLPROXY_ConverteMOrigMEsp"};
// Decimals readers that take no argument; the catalogue also lists them as its decimals readers.
constexpr const char *kDecimais[] = {"CasasDecimaisPrecUnitMAlt", "CasasDecimaisPrecUnitMBase",
                                     "CasasDecimaisPrecUnitMTrab", "CRUFLPROXY_CasasDecimaisPrecUnitMAlt",
                                     "CRUFLPROXY_CasasDecimaisPrecUnitMTrab"};
// Names writers that take the caller's buffer; the catalogue also lists them as its names writers.
constexpr const char *kNomes[] = {"CRUFLPROXY_NomeMoedaAlt", "CRUFLPROXY_NomeMoedaBase", "CRUFLPROXY_NomeMoedaTrb",
                                  "CRUFLPROXY_NomeMoedaTrbSimples"};
/* Every conversion, plain, proxy and table row, with the roles of its
   arguments (Roles). */
const std::vector<Roles> kPapeis = {
    {"ConverteIvaMAltMBase", "v"},
    {"ConverteIvaMAltMTrb", "v"},
    {"ConverteIvaMBaseMAlt", "v"},
    {"ConverteIvaMBaseMEsp", "vcfd"},
    {"ConverteIvaMBaseMTrb", "v"},
    {"ConverteIvaMOrigMAlt", "vcf"},
    {"ConverteIvaMOrigMBase", "vcf"},
    {"ConverteIvaMOrigMTrb", "vcf"},
    {"ConverteIvaMTrbMAlt", "v"},
    {"ConverteIvaMTrbMBase", "v"},
    {"ConverteMAltMBase", "v"},
    {"ConverteMAltMTrb", "v"},
    {"ConverteMBaseMAlt", "v"},
    {"ConverteMBaseMEsp", "vcfd"},
    {"ConverteMBaseMTrb", "v"},
    {"ConverteMBaseMTrbPrecUnit", "v"},
    {"ConverteMOrigMAlt", "vcf"},
    {"ConverteMOrigMBase", "vcf"},
    {"ConverteMOrigMBasePrecUnit", "vcf"},
    {"ConverteMOrigMEsp", "vcfcfd"},
    {"ConverteMOrigMTrb", "vcf"},
    {"ConverteMOrigMTrbPrecUnit", "vcf"},
    {"ConverteMTrbMAlt", "v"},
    {"ConverteMTrbMBase", "v"},
    {"CRUFLPROXY_ConverteIvaMBaseMAlt", "v"},
    {"CRUFLPROXY_ConverteIvaMBaseMTrb", "v"},
    {"CRUFLPROXY_ConverteIvaMOrigMTrb", "vcf"},
    {"CRUFLPROXY_ConverteMAltMBase", "v"},
    {"CRUFLPROXY_ConverteMBaseMAlt", "v"},
    {"CRUFLPROXY_ConverteMBaseMEsp", "vcfd"},
    {"CRUFLPROXY_ConverteMBaseMTrb", "v"},
    {"CRUFLPROXY_ConverteMBaseMTrbPrecUnit", "v"},
    {"CRUFLPROXY_ConverteMOrigMAlt", "vcf"},
    {"CRUFLPROXY_ConverteMOrigMBase", "vcf"},
    {"CRUFLPROXY_ConverteMOrigMEsp", "vcfcfd"},
    {"CRUFLPROXY_ConverteMOrigMTrb", "vcf"},
    {"CRWConverteMOrigMTrb", "vcf"},
    {"CRWConverteMOrigMBase", "vcf"},
    {"CRWConverteMBaseMTrb", "v"},
    {"CRWConverteMTrbMBase", "v"},
    {"CRWConverteMBaseMEsp", "vcfd"},
    {"CRWConverteMOrigMAlt", "vcf"},
    {"CRWConverteMAltMBase", "v"},
    {"CRWConverteMBaseMAlt", "v"},
    {"CRWConverteIvaMOrigMTrb", "vcf"},
    {"CRWConverteIvaMBaseMTrb", "v"},
    {"CRWConverteIvaMBaseMAlt", "v"},
    {"CRWConverteMOrigMEsp", "vcfcfd"},
    {"CRWConverteMBaseMTrbPrecUnit", "v"},
};

// Draws the first ten arguments of a set-up, a name of up to 19 characters, a flag, a rate and two
// decimals for each currency, then picks one of three set-up calls with equal odds.
void inicializa(Draw &d, Script &s) {
    // A braced list evaluates its elements left to right, so the draws always happen in this order
    // and a seed always gives the same arguments.
    std::vector<Value> a = {T(d.name(19)), I(d.flag()), D(d.rate()), I(d.decimals()), I(d.decimals()),
                            T(d.name(19)), I(d.flag()), D(d.rate()), I(d.decimals()), I(d.decimals())};
    switch (d.below(3)) {
    case 0: s.push_back(plain("InicializaMoedas", a)); break;
    case 1:
        // InicializaMoedasExt takes the ten shared arguments plus two more decimals.
        a.push_back(I(d.decimals()));
        a.push_back(I(d.decimals()));
        s.push_back(plain("InicializaMoedasExt", a));
        break;
    default:
        // InicializaMoedasExt2 takes the same twelve as InicializaMoedasExt plus one more name.
        a.push_back(I(d.decimals()));
        a.push_back(I(d.decimals()));
        a.push_back(T(d.name(19)));
        s.push_back(plain("InicializaMoedasExt2", a));
        break;
    }
}

/* Every export, with the signature its header declares. */
std::vector<Entry> exports() {
    // Each UF_EXPORT line of the included list becomes an entry typed by decltype of the
    // function's address, so every entry's signature is the one the header declares.
    return {
#define UF_EXPORT(function, elf_name, name) ::calls::entry<decltype(&function)>(elf_name, name),
#include "monlib_functions.inc"
#undef UF_EXPORT
    };
}

// Appends one call of a kind drawn from twelve cases: table rows take four of them, each other
// kind one.
void uma_chamada(Draw &d, Script &s) {
    // The amount is drawn before the case is chosen, so it takes one draw even in the cases that
    // do not use it.
    const double v = d.amount();
    switch (d.below(12)) {
    case 0: s.push_back(plain(d.pick(kDeValor), {D(v)})); break;
    case 1: s.push_back(plain(d.pick(kDeOrigem), {D(v), D(d.rate()), I(d.flag())})); break;
    case 2: s.push_back(plain(d.pick(kParaEspecifica), {D(v), D(d.rate()), I(d.flag()), I(d.decimals())})); break;
    case 3:
        s.push_back(plain(d.pick(kOrigemEspecifica),
                          {D(v), D(d.rate()), I(d.flag()), D(d.rate()), I(d.flag()), I(d.decimals())}));
        break;
    case 4:
    case 5:
    case 6:
    // With the default handle step of -1, any_row gives the row's first Number an amount rather
    // than a handle step.
    case 7: s.push_back(any_row(d, d.pick(rows_once<kDefinicoes>()))); break;
    case 8: s.push_back(plain(d.pick(kDecimais), {})); break;
    // Three of the four append to what the buffer holds.
    case 9: s.push_back(plain(d.pick(kNomes), {d.name_buffer(64, 19)})); break;
    case 10:
        // SetMoedaVisualizacao gets a flag that can be 0, 1 or a value such as 65536 or -1, so
        // values beyond 0 and 1 reach it too.
        s.push_back(d.chance(50) ? plain("SetMoedaVisualizacao", {I(d.flag())}) : plain("TrocaMoedaVisualizacao", {}));
        break;
    // Cases 11 and up fall here: arredonda gets the amount and a number of decimals.
    default: s.push_back(plain("arredonda", {D(v), I(d.decimals())})); break;
    }
}

}  // namespace

// Built once on the first call as a function-local static; later calls return the same catalogue.
const Catalogue &monlib_catalogue() {
    // currency_catalogue adds the list of what cautious scripts leave out, along with kPapeis,
    // kDecimais and kNomes, to the name, exports, script maker, probes, rows and script text.
    static const Catalogue c = currency_catalogue({"monlib", exports(), currency_script<inicializa, uma_chamada>,
                                                   monlib_probes, rows_once<kDefinicoes>, kScripts},
                                                  kPapeis, kDecimais, kNomes);
    return c;
}

}  // namespace calls
