/*
 * fxlib's proxy functions for the proxy layer.  Those that are exactly a
 * plain export, the conversions, are that export under a second name
 * (exports.txt); here are the numbers of decimals and the currency names,
 * written into the caller's buffer.
 */
#include "frame/basics.h"
#include "fxlib.h"
#include "fxlib/definicoes.h"

using fxlib::divisas;
using fxlib::Moeda;

/* ---- decimals ---- */

int16_t UFAPI CRUFLPROXY_CasasDecimaisMBase(void) { return divisas.CasasMBase; }

int16_t UFAPI CRUFLPROXY_CasasDecimaisMTrab(void) { return fxlib::casas(divisas, fxlib::trabalho(divisas), 0); }

int16_t UFAPI CRUFLPROXY_CasasDecimaisMAlt(void) { return divisas.CasasMAlt; }

/* ---- names ---- */

/* All but NomeDivisaTrb append to the text already in the buffer. */
char *UFAPI CRUFLPROXY_NomeDivisaTrb(char *Texto) {
    return frame::escreve_texto(Texto, fxlib::legenda(divisas).c_str());
}

char *UFAPI CRUFLPROXY_NomeDivisaTrbSimples(char *Texto) {
    return frame::acrescenta_texto(Texto, fxlib::nome(divisas, fxlib::trabalho(divisas)));
}

char *UFAPI CRUFLPROXY_NomeDivisaBase(char *Texto) {
    return frame::acrescenta_texto(Texto, fxlib::nome(divisas, Moeda::Base));
}

char *UFAPI CRUFLPROXY_NomeDivisaAlt(char *Texto) {
    return frame::acrescenta_texto(Texto, fxlib::nome(divisas, Moeda::Alt));
}
