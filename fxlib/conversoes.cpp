/*
 * Turns amounts between currency rates for the host. Every path ends in converte, which applies
 * the record's rate convention and rounds. The public functions differ only in how they pick the
 * two rates and the decimals. Caller's rates or the record's current ones are chosen by
 * CambioHistorico. The base or alternative side is chosen by the working and stock switches.
 * Decimals come from casas for the target currency. entre handles moves between the two record
 * currencies.
 */
#include "fxlib/conversoes.h"

#include "frame/rounding.h"

namespace fxlib {

namespace {

/* The rates of the base and alternative currencies that one call uses. */
struct Cambios {
    // Indexed by Moeda through operator[], so a currency known only at run time, such as the
    // working or stock one, picks its rate without branching.
    double base, alt;
    double operator[](Moeda m) const { return m == Moeda::Alt ? alt : base; }
};

/* The caller's historic rates, or the current ones in current-rate mode. */
double cambio_base(const Divisas &d, double CambioMBase) {
    // A nonzero CambioHistorico keeps the caller's rate; zero substitutes the record's current
    // base rate and ignores the argument.
    return d.CambioHistorico != 0 ? CambioMBase : d.CambioMBaseAct;
}
double cambio_alt(const Divisas &d, double CambioMAlt) { return d.CambioHistorico != 0 ? CambioMAlt : d.CambioMAltAct; }
Cambios historicos(const Divisas &d, double CambioMBase, double CambioMAlt) {
    return {cambio_base(d, CambioMBase), cambio_alt(d, CambioMAlt)};
}

// Ignores CambioHistorico entirely, which is what the CmbAct variants rely on.
Cambios actuais(const Divisas &d) { return {d.CambioMBaseAct, d.CambioMAltAct}; }

/* From one of the two currencies to the other, or only rounded when the
   amount already is in the target currency (then a zero rate does not
   matter). */
double entre(const Divisas &d, double valor, Cambios c, Moeda de, Moeda para, int16_t tipo) {
    // Decimals come from the target currency: with kind 0, base to alternative rounds to
    // CasasMAlt.
    const int16_t n = casas(d, para, tipo);
    // Checked before any rate is read, so a zero rate on a same-currency move still returns the
    // rounded amount instead of 0.
    if (de == para) return frame::arredonda_b(valor, n);
    return converte(d, valor, c[de], c[para], n);
}

}  // namespace

// Check order matters: a zero rate wins even when both rates are equal, so converte(d, 5, 0, 0, 2)
// is 0, not 5.
double converte(const Divisas &d, double valor, double origem, double destino, int16_t casas) {
    double x;
    if (origem == 0.0 || destino == 0.0) {
        x = 0.0;
    } else if (origem == destino) {
        x = valor;
    } else if (d.CambioMultiplica != 0) {
        // Example: 100 from rate 2 to rate 4 gives 100 * 2 / 4 = 50 here, but 100 / 2 * 4 = 200 in
        // the other convention.
        x = valor * origem / destino;
    } else {
        x = valor / origem * destino;
    }
    return frame::arredonda_b(x, casas);
}

/* ---- fixed direction ---- */

double TransfMOrigMBase(const Divisas &d, double Valor, double Cambio, double CambioMBase, int16_t TipoArred) {
    // The source rate is always the caller's Cambio; only the target base rate follows
    // CambioHistorico.
    return converte(d, Valor, Cambio, cambio_base(d, CambioMBase), casas(d, Moeda::Base, TipoArred));
}

double TransfMOrigMBaseCmbAct(const Divisas &d, double Valor, double Cambio, int16_t TipoArred) {
    return converte(d, Valor, Cambio, d.CambioMBaseAct, casas(d, Moeda::Base, TipoArred));
}

double TransfMOrigMAlt(const Divisas &d, double Valor, double Cambio, double CambioMAlt, int16_t TipoArred) {
    return converte(d, Valor, Cambio, cambio_alt(d, CambioMAlt), casas(d, Moeda::Alt, TipoArred));
}

double TransfMBaseMAlt(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred) {
    return entre(d, Valor, historicos(d, CambioMBase, CambioMAlt), Moeda::Base, Moeda::Alt, TipoArred);
}

double TransfMBaseMAltCmbAct(const Divisas &d, double Valor, int16_t TipoArred) {
    return entre(d, Valor, actuais(d), Moeda::Base, Moeda::Alt, TipoArred);
}

double TransfMAltMBase(const Divisas &d, double Valor, double CambioMAlt, double CambioMBase, int16_t TipoArred) {
    // Arguments arrive alternative first but historicos takes base first, so they are passed by
    // name in that order.
    return entre(d, Valor, historicos(d, CambioMBase, CambioMAlt), Moeda::Alt, Moeda::Base, TipoArred);
}

double TransfMMAltMBaseCmbAct(const Divisas &d, double Valor, int16_t TipoArred) {
    return entre(d, Valor, actuais(d), Moeda::Alt, Moeda::Base, TipoArred);
}

double TransfMOrigMEsp(const Divisas &d, double Valor, double CmbMOrig, double CmbMEsp, int16_t ArredMEsp) {
    // Neither rate depends on the mode, and ArredMEsp is used as the count of decimals directly,
    // not looked up as a kind.
    return converte(d, Valor, CmbMOrig, CmbMEsp, ArredMEsp);
}

double TransfMBaseMEsp(const Divisas &d, double Valor, double CambioMBase, double Cambio, int16_t ArredMEsp) {
    return converte(d, Valor, cambio_base(d, CambioMBase), Cambio, ArredMEsp);
}

/* ---- by the working currency ---- */

double TransfMOrigMTrb(const Divisas &d, double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                       int16_t TipoArred) {
    const Moeda trb = trabalho(d);
    // With DivisaVisualizacao nonzero the target is the alternative rate, else the base one;
    // decimals follow the same currency.
    return converte(d, Valor, Cambio, historicos(d, CambioMBase, CambioMAlt)[trb], casas(d, trb, TipoArred));
}

double TransfMOrigMTrbCmbAct(const Divisas &d, double Valor, double Cambio, int16_t TipoArred) {
    const Moeda trb = trabalho(d);
    return converte(d, Valor, Cambio, actuais(d)[trb], casas(d, trb, TipoArred));
}

double TransfMBaseMTrb(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred) {
    // When the working currency is the base, entre only rounds.
    return entre(d, Valor, historicos(d, CambioMBase, CambioMAlt), Moeda::Base, trabalho(d), TipoArred);
}

double TransfMBaseMTrbCmbAct(const Divisas &d, double Valor, int16_t TipoArred) {
    return entre(d, Valor, actuais(d), Moeda::Base, trabalho(d), TipoArred);
}

double TransfMAltMTrb(const Divisas &d, double Valor, double CambioMAlt, double CambioMBase, int16_t TipoArred) {
    return entre(d, Valor, historicos(d, CambioMBase, CambioMAlt), Moeda::Alt, trabalho(d), TipoArred);
}

double TransfMTrbMBase(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred) {
    return entre(d, Valor, historicos(d, CambioMBase, CambioMAlt), trabalho(d), Moeda::Base, TipoArred);
}

double TransfMTrbMAlt(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred) {
    return entre(d, Valor, historicos(d, CambioMBase, CambioMAlt), trabalho(d), Moeda::Alt, TipoArred);
}

/* ---- by the stock currency ---- */

double TransfMOrigMStk(const Divisas &d, double Valor, double Cambio, double CambioMBase, double CambioMAlt,
                       int16_t TipoArred) {
    const Moeda stk = stock(d);
    return converte(d, Valor, Cambio, historicos(d, CambioMBase, CambioMAlt)[stk], casas(d, stk, TipoArred));
}

double TransfMStkMTrb(const Divisas &d, double Valor, double CambioMBase, double CambioMAlt, int16_t TipoArred) {
    // Equal stock and working currencies mean rounding only, whatever the rates.
    return entre(d, Valor, historicos(d, CambioMBase, CambioMAlt), stock(d), trabalho(d), TipoArred);
}

double TransfMStkMTrbCmbAct(const Divisas &d, double Valor, int16_t TipoArred) {
    return entre(d, Valor, actuais(d), stock(d), trabalho(d), TipoArred);
}

double SeleccionaValorMTrb(const Divisas &d, double ValorMBase, double ValorMAlt) {
    const Moeda trb = trabalho(d);
    // In historic mode, the argument for the other currency is never read.
    if (d.CambioHistorico != 0) return trb == Moeda::Alt ? ValorMAlt : ValorMBase;
    if (trb == Moeda::Base) return ValorMBase;
    // In current mode with the alternative working currency, ValorMAlt is ignored and the base
    // value is converted at the current rates, rounded to CasasMAlt.
    return converte(d, ValorMBase, d.CambioMBaseAct, d.CambioMAltAct, d.CasasMAlt);
}

}  // namespace fxlib
