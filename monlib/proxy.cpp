/*
 * monlib's proxy functions: plain arguments and results, no engine
 * scaling.  The conversions return exactly what the plain exports return.
 */
#include <cstring>

#include "monlib/exports.h"
#include "monlib/settings.h"

namespace {
using monlib::moedas;

/* Appends a settings name (at most 19 characters) to the caller's text. */
char *acrescenta(char *buffer, const char *nome) {
    if (buffer == nullptr) return nullptr;
    const std::size_t n = monlib::comprimento(nome);
    char *end = buffer + std::strlen(buffer);
    std::memcpy(end, nome, n);
    end[n] = '\0';
    return buffer;
}
}  // namespace

/* ---- numbers of decimals ---- */
UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisPrecUnitMAlt(void) { return CasasDecimaisPrecUnitMAlt(); }
UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_CasasDecimaisPrecUnitMTrab(void) { return CasasDecimaisPrecUnitMTrab(); }

/* ---- conversions ---- */
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteIvaMBaseMAlt(double Valor) { return ConverteIvaMBaseMAlt(Valor); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteIvaMBaseMTrb(double Valor) { return ConverteIvaMBaseMTrb(Valor); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteIvaMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM) {
    return ConverteIvaMOrigMTrb(Valor, Cambio, MoedaUEM);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMAltMBase(double Valor) { return ConverteMAltMBase(Valor); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMBaseMAlt(double Valor) { return ConverteMBaseMAlt(Valor); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMBaseMEsp(double Valor, double Cambio, int32_t MoedaUEM,
                                                         int32_t ArredMEsp) {
    return ConverteMBaseMEsp(Valor, Cambio, MoedaUEM, ArredMEsp);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMBaseMTrb(double Valor) { return ConverteMBaseMTrb(Valor); }
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMBaseMTrbPrecUnit(double Valor) {
    return ConverteMBaseMTrbPrecUnit(Valor);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMOrigMAlt(double Valor, double Cambio, int32_t MoedaUEM) {
    return ConverteMOrigMAlt(Valor, Cambio, MoedaUEM);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMOrigMBase(double Valor, double Cambio, int32_t MoedaUEM) {
    return ConverteMOrigMBase(Valor, Cambio, MoedaUEM);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMOrigMEsp(double Valor, double CmbMOrig, int32_t MOrigUEM,
                                                         double CmbMEsp, int32_t MEspUEM, int32_t ArredMEsp) {
    return ConverteMOrigMEsp(Valor, CmbMOrig, MOrigUEM, CmbMEsp, MEspUEM, ArredMEsp);
}
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM) {
    return ConverteMOrigMTrb(Valor, Cambio, MoedaUEM);
}

/* ---- names ---- */
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeMoedaAlt(char *buffer) { return acrescenta(buffer, moedas.NomeMAlt); }
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeMoedaBase(char *buffer) { return acrescenta(buffer, moedas.NomeMBase); }
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeMoedaTrbSimples(char *buffer) {
    return acrescenta(buffer, monlib::nome_trabalho(moedas));
}
/* Starts the buffer afresh: the caption is the whole text. */
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeMoedaTrb(char *buffer) {
    return buffer == nullptr ? nullptr : monlib::compoe_legenda(buffer, moedas);
}
