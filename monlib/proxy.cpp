/*
 * monlib's proxy functions for the proxy layer.  Those that are exactly a
 * plain export, the conversions and unit-price decimals, are that export
 * under a second name (exports.txt); here are the currency names, written
 * into the caller's buffer.
 */
#include "frame/basics.h"
#include "monlib.h"
#include "monlib/definicoes.h"

using monlib::Moeda;
using monlib::moedas;

/* All but NomeMoedaTrb append to the text already in the buffer. */
char *UFAPI CRUFLPROXY_NomeMoedaAlt(char *Texto) { return frame::acrescenta_texto(Texto, nome(moedas, Moeda::Alt)); }
char *UFAPI CRUFLPROXY_NomeMoedaBase(char *Texto) { return frame::acrescenta_texto(Texto, nome(moedas, Moeda::Base)); }
char *UFAPI CRUFLPROXY_NomeMoedaTrbSimples(char *Texto) {
    return frame::acrescenta_texto(Texto, nome(moedas, trabalho(moedas)));
}
char *UFAPI CRUFLPROXY_NomeMoedaTrb(char *Texto) { return frame::escreve_texto(Texto, legenda(moedas).c_str()); }
