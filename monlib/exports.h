/*
 * Everything monlib offers: the plain exports for the host application, the
 * proxy exports, and the report functions of its table.  Report functions
 * exported by name are declared with UF_EXPORT; the others live in
 * namespace monlib and are reachable only through the table.
 *
 * Integer arguments are 32-bit slots of which the low 16 bits count.
 */
#ifndef MONLIB_EXPORTS_H
#define MONLIB_EXPORTS_H

#include <cstdint>

#include "frame/uf_config.h"
#include "monlib/argument_bytes.h"

/* ---- settings ---- */
UF_EXPORT char *UF_STDCALL InicializaMoedas(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase,
                                            int32_t CasasMBase, int32_t CasasIvaMBase, const char *NomeMAlt,
                                            int32_t MAltUEM, double CmbMAlt, int32_t CasasMAlt,
                                            int32_t CasasIvaMAlt);
// The two unit-price decimal slots add 4 bytes each to InicializaMoedas' 48, giving the 56 checked
// below.
UF_EXPORT char *UF_STDCALL InicializaMoedasExt(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase,
                                               int32_t CasasMBase, int32_t CasasIvaMBase, const char *NomeMAlt,
                                               int32_t MAltUEM, double CmbMAlt, int32_t CasasMAlt,
                                               int32_t CasasIvaMAlt, int32_t CasasPrecUnitMBase,
                                               int32_t CasasPrecUnitMAlt);
// The caption text pointer adds one more 4-byte slot: 56 + 4 = 60.
UF_EXPORT char *UF_STDCALL InicializaMoedasExt2(const char *NomeMBase, int32_t MBaseUEM, double CmbMBase,
                                                int32_t CasasMBase, int32_t CasasIvaMBase, const char *NomeMAlt,
                                                int32_t MAltUEM, double CmbMAlt, int32_t CasasMAlt,
                                                int32_t CasasIvaMAlt, int32_t CasasPrecUnitMBase,
                                                int32_t CasasPrecUnitMAlt, const char *TextoValores);
// Only the low 16 bits are stored. 0 selects the base currency as working currency, and any other
// value selects the alternative.
UF_EXPORT int16_t UF_STDCALL SetMoedaVisualizacao(int32_t MoedaVisualizacao);
// Returns the new flag, 0 or 1, after flipping.
UF_EXPORT int32_t UF_STDCALL TrocaMoedaVisualizacao(void);
// Returns the stored 16-bit value with its sign, unlike the zero-extended working-currency form
// below.
UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMAlt(void);
UF_EXPORT int16_t UF_STDCALL CasasDecimaisPrecUnitMBase(void);
UF_EXPORT int32_t UF_STDCALL CasasDecimaisPrecUnitMTrab(void);  // zero-extended

/* ---- conversions ---- */
UF_EXPORT double UF_STDCALL ConverteMOrigMEsp(double Valor, double CmbMOrig, int32_t MOrigUEM, double CmbMEsp,
                                              int32_t MEspUEM, int32_t ArredMEsp);
// MoedaUEM is part of the pushed argument list (8 + 8 + 4 = 20 bytes) but no result depends on it.
UF_EXPORT double UF_STDCALL ConverteMOrigMBase(double Valor, double Cambio, int32_t MoedaUEM);
UF_EXPORT double UF_STDCALL ConverteMOrigMBasePrecUnit(double Valor, double Cambio, int32_t MoedaUEM);
UF_EXPORT double UF_STDCALL ConverteMOrigMAlt(double Valor, double Cambio, int32_t MoedaUEM);
UF_EXPORT double UF_STDCALL ConverteMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM);
UF_EXPORT double UF_STDCALL ConverteMOrigMTrbPrecUnit(double Valor, double Cambio, int32_t MoedaUEM);
// Valor, Cambio, the UEM flag and the decimals push 8 + 8 + 4 + 4 = 24 bytes. Results are rounded
// to ArredMEsp decimals.
UF_EXPORT double UF_STDCALL ConverteMBaseMEsp(double Valor, double Cambio, int32_t MoedaUEM, int32_t ArredMEsp);
// Takes no rate: both rates come from the settings record, so this pushes only the 8-byte amount.
UF_EXPORT double UF_STDCALL ConverteMBaseMAlt(double Valor);
UF_EXPORT double UF_STDCALL ConverteMBaseMTrb(double Valor);
UF_EXPORT double UF_STDCALL ConverteMBaseMTrbPrecUnit(double Valor);
UF_EXPORT double UF_STDCALL ConverteMAltMBase(double Valor);
UF_EXPORT double UF_STDCALL ConverteMAltMTrb(double Valor);
UF_EXPORT double UF_STDCALL ConverteMTrbMBase(double Valor);
UF_EXPORT double UF_STDCALL ConverteMTrbMAlt(double Valor);
UF_EXPORT double UF_STDCALL ConverteIvaMOrigMBase(double Valor, double Cambio, int32_t MoedaUEM);
UF_EXPORT double UF_STDCALL ConverteIvaMOrigMAlt(double Valor, double Cambio, int32_t MoedaUEM);
UF_EXPORT double UF_STDCALL ConverteIvaMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM);
// Runs the same core step as ConverteMBaseMEsp, so it rounds to ArredMEsp like that export does.
UF_EXPORT double UF_STDCALL ConverteIvaMBaseMEsp(double Valor, double Cambio, int32_t MoedaUEM, int32_t ArredMEsp);
UF_EXPORT double UF_STDCALL ConverteIvaMBaseMAlt(double Valor);
UF_EXPORT double UF_STDCALL ConverteIvaMBaseMTrb(double Valor);
UF_EXPORT double UF_STDCALL ConverteIvaMAltMBase(double Valor);
UF_EXPORT double UF_STDCALL ConverteIvaMAltMTrb(double Valor);
UF_EXPORT double UF_STDCALL ConverteIvaMTrbMBase(double Valor);
UF_EXPORT double UF_STDCALL ConverteIvaMTrbMAlt(double Valor);

/* ---- proxy functions ---- */
UF_EXPORT int16_t UF_STDCALL CRUFLPROXY_CasasDecimaisPrecUnitMAlt(void);
UF_EXPORT int32_t UF_STDCALL CRUFLPROXY_CasasDecimaisPrecUnitMTrab(void);  // zero-extended
// Each of the CRUFLPROXY conversion and decimals exports has the arguments and result of the plain
// export of the same suffix.
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteIvaMBaseMAlt(double Valor);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteIvaMBaseMTrb(double Valor);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteIvaMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMAltMBase(double Valor);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMBaseMAlt(double Valor);
// Same 24-byte argument list as plain ConverteMBaseMEsp.
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMBaseMEsp(double Valor, double Cambio, int32_t MoedaUEM,
                                                         int32_t ArredMEsp);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMBaseMTrb(double Valor);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMBaseMTrbPrecUnit(double Valor);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMOrigMAlt(double Valor, double Cambio, int32_t MoedaUEM);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMOrigMBase(double Valor, double Cambio, int32_t MoedaUEM);
// Same six arguments as plain ConverteMOrigMEsp. Both UEM flags are accepted but not used.
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMOrigMEsp(double Valor, double CmbMOrig, int32_t MOrigUEM,
                                                         double CmbMEsp, int32_t MEspUEM, int32_t ArredMEsp);
UF_EXPORT double UF_STDCALL CRUFLPROXY_ConverteMOrigMTrb(double Valor, double Cambio, int32_t MoedaUEM);
/* The name proxies write into the caller's buffer and return it.  All but
   NomeMoedaTrb append to the text already there. */
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeMoedaAlt(char *buffer);
// The caller's buffer must hold its current text plus up to 19 name characters and the terminator.
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeMoedaBase(char *buffer);
// Overwrites the buffer with the caption: TextoValores, a blank and the working currency's name,
// up to 39 characters plus the terminator.
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeMoedaTrb(char *buffer);
UF_EXPORT char *UF_STDCALL CRUFLPROXY_NomeMoedaTrbSimples(char *buffer);

/* ---- report functions ---- */
UF_EXPORT int32_t UF_STDCALL CRWConverteMOrigMTrb(void *block);
// Each report function reads its parameters from the block and returns the frame's status. The
// value goes back through the block.
UF_EXPORT int32_t UF_STDCALL CRWConverteMOrigMBase(void *block);
UF_EXPORT int32_t UF_STDCALL CRWConverteMBaseMTrb(void *block);
// Takes Amount, Amount, Boolean and a Short giving the specific currency's decimals.
UF_EXPORT int32_t UF_STDCALL CRWConverteMBaseMEsp(void *block);
UF_EXPORT int32_t UF_STDCALL CRWConverteMOrigMAlt(void *block);
UF_EXPORT int32_t UF_STDCALL CRWConverteMAltMBase(void *block);
UF_EXPORT int32_t UF_STDCALL CRWConverteMBaseMAlt(void *block);
UF_EXPORT int32_t UF_STDCALL CRWConverteIvaMOrigMTrb(void *block);
UF_EXPORT int32_t UF_STDCALL CRWConverteIvaMBaseMTrb(void *block);
UF_EXPORT int32_t UF_STDCALL CRWConverteIvaMBaseMAlt(void *block);
// Takes six parameters: the amount, the origin rate and flag, the specific rate and flag, and the
// decimals.
UF_EXPORT int32_t UF_STDCALL CRWConverteMOrigMEsp(void *block);
UF_EXPORT int32_t UF_STDCALL CRWConverteMBaseMTrbPrecUnit(void *block);
// Returns the same caption text that CRUFLPROXY_NomeMoedaTrb writes.
UF_EXPORT int32_t UF_STDCALL CRWNomeMoedaTrb(void *block);
UF_EXPORT int32_t UF_STDCALL CRWNomeMoedaTrbSimples(void *block);
UF_EXPORT int32_t UF_STDCALL CRWNomeMoedaBase(void *block);
// Returns the decimal count as a report number.
UF_EXPORT int32_t UF_STDCALL CRWCasasDecimaisPrecUnitMBase(void *block);
UF_EXPORT int32_t UF_STDCALL CRWCasasDecimaisPrecUnitMTrab(void *block);
UF_EXPORT int32_t UF_STDCALL CRWCasasDecimaisPrecUnitMAlt(void *block);

namespace monlib {
// These have no exported name and are reached only through the report function table.
int32_t UF_STDCALL CRWConverteMTrbMBase(void *block);
int32_t UF_STDCALL CRWNomeMoedaAlt(void *block);
int32_t UF_STDCALL CRWCasasDecimaisMBase(void *block);
int32_t UF_STDCALL CRWCasasDecimaisMTrab(void *block);
int32_t UF_STDCALL CRWCasasDecimaisMAlt(void *block);
}  // namespace monlib

/* The argument lists the host application and the proxy layer push. */
static_assert(monlib::argument_bytes(InicializaMoedas) == 48);
// 48 bytes = two 4-byte pointers, two 8-byte rates and six 4-byte integer slots.
static_assert(monlib::argument_bytes(InicializaMoedasExt) == 56);
static_assert(monlib::argument_bytes(InicializaMoedasExt2) == 60);
static_assert(monlib::argument_bytes(ConverteMBaseMAlt) == 8);
// 8 (Valor) + 8 (Cambio) + 4 (MoedaUEM) = 20.
static_assert(monlib::argument_bytes(ConverteMOrigMTrb) == 20);
static_assert(monlib::argument_bytes(ConverteMBaseMEsp) == 24);
// 8 + 8 + 4 + 8 + 4 + 4 = 36: the amount, origin rate and flag, specific rate and flag, and the
// decimals.
static_assert(monlib::argument_bytes(ConverteMOrigMEsp) == 36);

#endif
