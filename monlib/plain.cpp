/*
 * monlib's plain exports for the host application: set-up, switches,
 * unit-price decimals, conversions and rounding, over the process-wide
 * currency settings.  Integer arguments count by their low 16 bits; UEM
 * flags that change nothing are not passed on.
 */
#include "frame/alias.h"
#include "frame/basics.h"
#include "frame/fp_env.h"
#include "frame/rounding.h"
#include "monlib.h"
#include "monlib/conversoes.h"
#include "monlib/definicoes.h"

using frame::guarded;
using frame::low16;
using monlib::com_moedas;
using monlib::DadosMoeda;

namespace {
// Cuts each integer slot to its low 16 bits, so 0x10002 is stored as 2. The name pointer is passed
// through unchanged.
DadosMoeda dados(const char *nome, int32_t uem, double cambio, int32_t casas, int32_t casas_iva) {
    return {nome, low16(uem), cambio, low16(casas), low16(casas_iva)};
}
}  // namespace

/* ---- settings: stored as given, nothing computed ---- */

char *UFAPI InicializaMoedas(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase, int32_t CasasMBase,
                             int32_t CasasIvaMBase, const char *NomeMAlt, int32_t MAltUEM, double CmbMAlt,
                             int32_t CasasMAlt, int32_t CasasIvaMAlt) {
    // Both UEM flags are stored in the record even though only MBaseUEM affects conversions.
    return monlib::InicializaMoedas(monlib::moedas, dados(NomeMBase, MBaseUEM, CmbMBase, CasasMBase, CasasIvaMBase),
                                    dados(NomeMAlt, MAltUEM, CmbMAlt, CasasMAlt, CasasIvaMAlt));
}

char *UFAPI InicializaMoedasExt(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase, int32_t CasasMBase,
                                int32_t CasasIvaMBase, const char *NomeMAlt, int32_t MAltUEM, double CmbMAlt,
                                int32_t CasasMAlt, int32_t CasasIvaMAlt, int32_t CasasPrecUnitMBase,
                                int32_t CasasPrecUnitMAlt) {
    // Cuts the unit-price decimals to 16 bits before the core stores them ahead of the shared
    // set-up.
    return monlib::InicializaMoedasExt(monlib::moedas, dados(NomeMBase, MBaseUEM, CmbMBase, CasasMBase, CasasIvaMBase),
                                       dados(NomeMAlt, MAltUEM, CmbMAlt, CasasMAlt, CasasIvaMAlt),
                                       low16(CasasPrecUnitMBase), low16(CasasPrecUnitMAlt));
}

char *UFAPI InicializaMoedasExt2(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase, int32_t CasasMBase,
                                 int32_t CasasIvaMBase, const char *NomeMAlt, int32_t MAltUEM, double CmbMAlt,
                                 int32_t CasasMAlt, int32_t CasasIvaMAlt, int32_t CasasPrecUnitMBase,
                                 int32_t CasasPrecUnitMAlt, const char *TextoValores) {
    // The returned pointer points into the process-wide record, not to the caller's TextoValores.
    return monlib::InicializaMoedasExt2(monlib::moedas, dados(NomeMBase, MBaseUEM, CmbMBase, CasasMBase, CasasIvaMBase),
                                        dados(NomeMAlt, MAltUEM, CmbMAlt, CasasMAlt, CasasIvaMAlt),
                                        low16(CasasPrecUnitMBase), low16(CasasPrecUnitMAlt), TextoValores);
}

int16_t UFAPI SetMoedaVisualizacao(int32_t MoedaVisualizacao) {
    // The cut value is stored and returned, so passing 0x10001 stores 1 and makes the alternative
    // currency the working one.
    return monlib::SetMoedaVisualizacao(monlib::moedas, low16(MoedaVisualizacao));
}

// Returns 1 when the alternative currency becomes the working one, otherwise 0.
int32_t UFAPI TrocaMoedaVisualizacao(void) { return monlib::TrocaMoedaVisualizacao(monlib::moedas); }

// Read straight from the record with the sign kept, so -1 stays -1. The working-currency form
// below zero-extends instead.
int16_t UFAPI CasasDecimaisPrecUnitMAlt(void) { return monlib::moedas.CasasPrecUnitMAlt; }

int16_t UFAPI CasasDecimaisPrecUnitMBase(void) { return monlib::moedas.CasasPrecUnitMBase; }

// The core casts through uint16_t, so a negative count comes back as a large positive one.
int32_t UFAPI CasasDecimaisPrecUnitMTrab(void) { return monlib::CasasDecimaisPrecUnitMTrab(monlib::moedas); }

/* monlib rounds with the tolerance of 0.001 of the last kept decimal. */
double UFAPI arredonda(double Valor, int32_t Casas) { return guarded(frame::arredonda_b, Valor, low16(Casas)); }

/* ---- conversions ---- */

double UFAPI ConverteMOrigMEsp(double Valor, double CmbMOrig, int32_t, double CmbMEsp, int32_t, int32_t ArredMEsp) {
    // The two unnamed int32_t slots are the UEM flags, dropped here. com_moedas binds the
    // process-wide record, so each call uses the rates and decimals as they stand at that moment.
    // Each conversion below runs through guarded.
    return guarded(com_moedas<monlib::ConverteMOrigMEsp>, Valor, CmbMOrig, CmbMEsp, low16(ArredMEsp));
}
// The trailing unnamed slot is the MoedaUEM flag, which no result depends on.
double UFAPI ConverteMOrigMBase(double Valor, double Cambio, int32_t) {
    return guarded(com_moedas<monlib::ConverteMOrigMBase>, Valor, Cambio);
}
double UFAPI ConverteMOrigMBasePrecUnit(double Valor, double Cambio, int32_t) {
    return guarded(com_moedas<monlib::ConverteMOrigMBasePrecUnit>, Valor, Cambio);
}
double UFAPI ConverteMOrigMAlt(double Valor, double Cambio, int32_t) {
    return guarded(com_moedas<monlib::ConverteMOrigMAlt>, Valor, Cambio);
}
double UFAPI ConverteMOrigMTrb(double Valor, double Cambio, int32_t) {
    return guarded(com_moedas<monlib::ConverteMOrigMTrb>, Valor, Cambio);
}
double UFAPI ConverteMOrigMTrbPrecUnit(double Valor, double Cambio, int32_t) {
    return guarded(com_moedas<monlib::ConverteMOrigMTrbPrecUnit>, Valor, Cambio);
}
double UFAPI ConverteMBaseMEsp(double Valor, double Cambio, int32_t, int32_t ArredMEsp) {
    return guarded(com_moedas<monlib::ConverteMBaseMEsp>, Valor, Cambio, low16(ArredMEsp));
}
// Conversions between the record's own currencies take only the amount; the core reads both rates
// and the decimals from the record.
double UFAPI ConverteMBaseMAlt(double Valor) { return guarded(com_moedas<monlib::ConverteMBaseMAlt>, Valor); }
double UFAPI ConverteMBaseMTrb(double Valor) { return guarded(com_moedas<monlib::ConverteMBaseMTrb>, Valor); }
double UFAPI ConverteMBaseMTrbPrecUnit(double Valor) {
    return guarded(com_moedas<monlib::ConverteMBaseMTrbPrecUnit>, Valor);
}
double UFAPI ConverteMAltMBase(double Valor) { return guarded(com_moedas<monlib::ConverteMAltMBase>, Valor); }
double UFAPI ConverteMAltMTrb(double Valor) { return guarded(com_moedas<monlib::ConverteMAltMTrb>, Valor); }
// Mtrb is resolved inside the core from MoedaVisualizacao, so the result follows the latest
// switch.
double UFAPI ConverteMTrbMBase(double Valor) { return guarded(com_moedas<monlib::ConverteMTrbMBase>, Valor); }
double UFAPI ConverteMTrbMAlt(double Valor) { return guarded(com_moedas<monlib::ConverteMTrbMAlt>, Valor); }

/* ---- VAT amounts ---- */

double UFAPI ConverteIvaMOrigMBase(double Valor, double Cambio, int32_t) {
    return guarded(com_moedas<monlib::ConverteIvaMOrigMBase>, Valor, Cambio);
}
double UFAPI ConverteIvaMOrigMAlt(double Valor, double Cambio, int32_t) {
    return guarded(com_moedas<monlib::ConverteIvaMOrigMAlt>, Valor, Cambio);
}
double UFAPI ConverteIvaMOrigMTrb(double Valor, double Cambio, int32_t) {
    return guarded(com_moedas<monlib::ConverteIvaMOrigMTrb>, Valor, Cambio);
}
double UFAPI ConverteIvaMBaseMEsp(double Valor, double Cambio, int32_t, int32_t ArredMEsp) {
    // Uses the amount core ConverteMBaseMEsp, because the decimals come from ArredMEsp in either
    // case.
    return guarded(com_moedas<monlib::ConverteMBaseMEsp>, Valor, Cambio, low16(ArredMEsp));
}
// The VAT forms take the same arguments as their amount counterparts and differ only in the core
// function they bind.
double UFAPI ConverteIvaMBaseMAlt(double Valor) { return guarded(com_moedas<monlib::ConverteIvaMBaseMAlt>, Valor); }
double UFAPI ConverteIvaMBaseMTrb(double Valor) { return guarded(com_moedas<monlib::ConverteIvaMBaseMTrb>, Valor); }
double UFAPI ConverteIvaMAltMBase(double Valor) { return guarded(com_moedas<monlib::ConverteIvaMAltMBase>, Valor); }
double UFAPI ConverteIvaMAltMTrb(double Valor) { return guarded(com_moedas<monlib::ConverteIvaMAltMTrb>, Valor); }
double UFAPI ConverteIvaMTrbMBase(double Valor) { return guarded(com_moedas<monlib::ConverteIvaMTrbMBase>, Valor); }
double UFAPI ConverteIvaMTrbMAlt(double Valor) { return guarded(com_moedas<monlib::ConverteIvaMTrbMAlt>, Valor); }

/* ---- the proxy functions that are exactly one of these ---- */

#include "monlib_second_names.inc"
