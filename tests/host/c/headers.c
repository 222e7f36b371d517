/*
 * The public headers from C: all four in one C99 file, the record layouts
 * checked at compile time, and sumlib called the two ways a C host can,
 * by name through its exports and through a parameter block as the report
 * engine does.  Exit status 0 when every check holds.
 */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "fxlib.h"
#include "monlib.h"
#include "sumlib.h"
#include "uf_engine.h"

/* A false condition gives the array a size of -1, which stops compilation; each check needs its
   own typedef name. */
#define CHECK_LAYOUT(name, condition) typedef char name[(condition) ? 1 : -1]

/* Each offset and size is fixed by the binary records exchanged with the engine and the hosts, so
   the C view of the headers must match it exactly. */
CHECK_LAYOUT(header_first, offsetof(UFTableHeader, first) == 2);
CHECK_LAYOUT(block_result, offsetof(UFParameterBlock, result) == UF_BLOCK_RESULT);
CHECK_LAYOUT(block_first, offsetof(UFParameterBlock, first) == UF_BLOCK_FIRST_ELEMENT);
CHECK_LAYOUT(element_next, offsetof(UFParameterElement, next) == UF_ELEMENT_NEXT);
CHECK_LAYOUT(element_value, offsetof(UFParameterElement, value) == UF_ELEMENT_VALUE);
CHECK_LAYOUT(error_index, offsetof(UFErrorRecord, error_index) == 2);
CHECK_LAYOUT(document_merc_serv, offsetof(SumlibValoresDocumento, ValorMercServ) == 8);
CHECK_LAYOUT(document_reserved, offsetof(SumlibValoresDocumento, Reservado) == 72);
CHECK_LAYOUT(document_a_pagar, offsetof(SumlibValoresDocumento, TotalAPagar) == 136);
CHECK_LAYOUT(document_descontos, offsetof(SumlibValoresDocumento, TotalDescontos) == 208);
CHECK_LAYOUT(document_size, sizeof(SumlibValoresDocumento) == 216);
CHECK_LAYOUT(last_line_iva, offsetof(SumlibValoresUltimaLinha, LinhaIva) == 48);
CHECK_LAYOUT(last_line_size, sizeof(SumlibValoresUltimaLinha) == 56);

/* Counts failed checks; expect only counts, so a failed check does not stop the ones after it. */
static int failures = 0;

static void expect(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

/* CRWArredonda(2.5, 0) through a block built from the header's records. */
static void report_function_through_a_block(void) {
    UFParameterElement elements[2];
    UFParameterBlock block;
    /* Filled with 0xCD so that no field left unset reads as zero, and a correct answer cannot come
       from zeroed memory. */
    memset(elements, 0xCD, sizeof elements);
    memset(&block, 0xCD, sizeof block);
    /* A two-element list, linked through next and ended by NULL, as the engine builds it. */
    elements[0].next = &elements[1];
    elements[0].value.number = 250.0; /* 2.5 */
    elements[1].next = NULL;
    elements[1].value.number = 0.0;
    block.first = &elements[0];
    /* A sentinel, so the test can tell whether the function wrote a result. */
    block.result.number = -1.0;
    expect(CRWArredonda(&block) == UF_OK, "CRWArredonda returns UF_OK");
    /* 2.5 rounded to 0 decimals is 3, returned as the engine Number 300. */
    expect(block.result.number == 300.0, "CRWArredonda stores the engine Number 300");

    /* Ending the list after the first element leaves the decimals parameter out. */
    elements[0].next = NULL; /* the decimals missing */
    block.result.number = -1.0;
    expect(CRWArredonda(&block) == UF_MISSING_PARAMETER, "CRWArredonda without parameter 2 returns 6");
    expect(block.result.number == -1.0, "CRWArredonda without parameter 2 stores nothing");
}

static void plain_and_proxy_exports(void) {
    char text[256];
    SumlibValoresDocumento document;
    int32_t h;

    expect(arredonda(0.285, 2) == 0.28, "arredonda(0.285, 2) is 0.28 with sumlib's rounding");
    /* Halves round away from zero on the negative side too. */
    expect(CRUFLPROXY_Arredonda(-2.5, 0) == -3.0, "CRUFLPROXY_Arredonda(-2.5, 0) is -3");
    expect(extenso(2345.67, "escudos", "centavos", text) == 1, "extenso returns 1");
    expect(strcmp(text, "Dois mil, trezentos e quarenta e cinco escudos e sessenta e sete centavos.") == 0,
           "extenso of 2345.67");
    expect(strcmp(CRUFLPROXY_ParaExtenso(1000000, "escudos", "centavos"), "Um milh\xE3o de escudos.") == 0,
           "CRUFLPROXY_ParaExtenso of a million, in Windows-1252");
    EAN13("590123412345", text);
    expect(strcmp(text, "z<*kl#$o=bcdefh<") == 0, "EAN13 of 590123412345");

    /* The totals calls below all take this handle; it must be non-zero and is freed at the end. */
    h = AlocaTotais();
    expect(h != 0, "AlocaTotais gives a handle");
    expect(InicializaTotais(h, 5, 2, 0, 0, 2, 2) == 1, "InicializaTotais returns 1");
    InsereLinha(h, SUMLIB_MERCADORIA + 2, 23, 10, 10, 3, "N", 0);
    /* Must run before TotalAPagar or ValoresTotaisDocumento read the totals. */
    CalculaTotais(h);
    expect(TotalAPagar(h) == 30.92, "the one-line document pays 30.92");
    /* A sentinel in a field that ValoresTotaisDocumento must not write. */
    document.NaoEscrito = 42;
    expect(ValoresTotaisDocumento(h, &document, text) == 1, "ValoresTotaisDocumento fills the record");
    /* 1.35 + 3 + 0.51 in that order: not the double nearest 4.86. */
    expect(document.NaoEscrito == 42 && document.TotalAPagar == 30.92 && document.TotalDescontos == 4.8599999999999994,
           "the document values record");
    expect(strcmp(text, "N") == 0, "the VAT code of the first bracket");
    expect(LibertaTotais(h) == 0, "LibertaTotais frees the record");
}

/* Runs both groups and turns the failure count into the exit status: 0 when every check holds,
   otherwise 1. */
int main(void) {
    report_function_through_a_block();
    plain_and_proxy_exports();
    if (failures == 0) printf("the public headers work from C\n");
    return failures == 0 ? 0 : 1;
}
