/*
 * sumlib's text and bar-code exports: the amount in words and the EAN-13
 * text for the host application, their proxy twins, and the report
 * functions CRWParaTexto, CRWParaExtenso and CRWCodBarrasEAN13.
 *
 * The proxies hand back texts held per thread, valid until the same
 * thread's next call of the same proxy.
 */
#include "frame/frame.h"
#include "sumlib/ean13.h"
#include "sumlib/extenso.h"
#include "sumlib/report.h"

UF_EXPORT int32_t UF_STDCALL extenso(double valor, const char *moeda_int, const char *moeda_dec, char *out) {
    sumlib::extenso(valor, moeda_int, moeda_dec, out);
    return 1;
}

UF_EXPORT const char *UF_STDCALL CRUFLPROXY_ParaExtenso(double valor, const char *moeda_int, const char *moeda_dec) {
    thread_local char texto[sumlib::kExtensoBuffer];
    sumlib::para_extenso(valor, moeda_int, moeda_dec, texto);
    return texto;
}

UF_EXPORT int32_t UF_STDCALL CRWParaExtenso(void *block) {
    return frame::report<frame::Amount, frame::String, frame::String>(
        block, [](double valor, const char *moeda_int, const char *moeda_dec) {
            frame::TextBuffer<sumlib::kExtensoBuffer> texto;
            sumlib::para_extenso(valor, moeda_int, moeda_dec, texto.text);
            return texto;
        });
}

UF_EXPORT int32_t UF_STDCALL CRWParaTexto(void *block) {
    return frame::report<frame::Amount>(block, [](double numero) {
        frame::TextBuffer<sumlib::kNumeroTextoBuffer> texto;
        sumlib::para_texto(numero, texto.text);
        return texto;
    });
}

UF_EXPORT void UF_STDCALL EAN13(const char *codigo, char *out) { sumlib::ean13(codigo, out); }

UF_EXPORT int32_t UF_STDCALL EAN_Left(int32_t primeiro, int32_t posicao) { return sumlib::ean_left(primeiro, posicao); }

UF_EXPORT const char *UF_STDCALL CRUFLPROXY_CodBarrasEAN13(const char *codigo) {
    thread_local char texto[sumlib::kEan13Buffer];
    sumlib::ean13(codigo, texto);
    return texto;
}

UF_EXPORT int32_t UF_STDCALL CRWCodBarrasEAN13(void *block) {
    return frame::report<frame::String>(block, [](const char *codigo) {
        frame::TextBuffer<sumlib::kEan13Buffer> texto;
        sumlib::ean13(codigo, texto.text);
        return texto;
    });
}
