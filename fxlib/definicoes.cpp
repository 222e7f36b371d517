/*
 * The divisa settings record and the operations that fill and switch it.
 */
#include "fxlib/definicoes.h"

#include <cstring>

#include "frame/threads.h"

namespace fxlib {

constinit Divisas divisas{};

void InicializaDivisas(Divisas &d, const Inicializacao &i) {
    frame::copia_texto(d.NomeMBase, i.NomeMBase);
    d.CambioMBaseAct = i.CambioMBaseAct;
    d.CasasMBase = i.CasasMBase;
    d.CasasMBase1 = i.CasasMBase1;
    frame::copia_texto(d.NomeMAlt, i.NomeMAlt);
    d.CambioMAltAct = i.CambioMAltAct;
    d.CasasMAlt = i.CasasMAlt;
    d.CasasMAlt1 = i.CasasMAlt1;
    d.CasasPrecUnitMBase = i.CasasPrecUnitMBase;
    d.CasasPrecUnitMAlt = i.CasasPrecUnitMAlt;
    frame::copia_texto(d.TextoExtra, i.TextoExtra);
    d.CambioMultiplica = i.CambioMultiplica;
    // A fresh set-up starts in historic-rate mode, with the base currency
    // as working and stock currency.
    d.CambioHistorico = 1;
    d.DivisaVisualizacao = 0;
    d.MStkAlt = 0;
    d.CasasOutras = i.CasasPrecUnitMBase;
}

int16_t InicializaDivisasStk(Divisas &d, int16_t stock_alt, int16_t casas_outras) {
    d.MStkAlt = stock_alt;
    d.CasasOutras = casas_outras;
    return casas_outras;
}

int16_t SetCambioHistorico(Divisas &d, int16_t flag) { return d.CambioHistorico = flag; }

int16_t SetDivisaVisualizacao(Divisas &d, int16_t flag) { return d.DivisaVisualizacao = flag; }

int32_t TrocaDivisaVisualizacao(Divisas &d) {
    d.DivisaVisualizacao = d.DivisaVisualizacao == 0 ? 1 : 0;
    return d.DivisaVisualizacao;
}

const char *nome(const Divisas &d, Moeda m) { return m == Moeda::Alt ? d.NomeMAlt : d.NomeMBase; }

Legenda legenda(const Divisas &d) {
    static constexpr char kAbre[] = "( Valores em ";
    static constexpr char kFecha[] = " )";
    Legenda out;
    char *p = out.text;
    const char *n = nome(d, trabalho(d));
    const std::size_t len = frame::comprimento(n, kNomeSize - 1);
    std::memcpy(p, kAbre, sizeof kAbre - 1);
    p += sizeof kAbre - 1;
    std::memcpy(p, n, len);
    p += len;
    std::memcpy(p, kFecha, sizeof kFecha);  // with its zero
    return out;
}

}  // namespace fxlib

/* The settings record is static data: an unload has nothing to give back. */
void frame::release_library_state() {}
