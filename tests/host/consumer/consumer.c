/* An integrator's C program: one service of each library, by name. */
#include <stdio.h>
#include <string.h>

#include <fxlib.h>
#include <monlib.h>
#include <sumlib.h>

/* Number of failed expectations; main turns any nonzero count into exit status 1. */
static int failures = 0;

/* Reports a failed check on stderr and keeps going, so every library's service is still tried in
   one run. */
static void expect(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "consumer: failed: %s\n", what);
        ++failures;
    }
}

int main(void) {
    /* Three discounts of 10 compound: 1 - 0.9 × 0.9 × 0.9 = 0.271, which is 27.1 %. */
    expect(CalculaDescontoTotal(10, 10, 10) == 27.1, "sumlib: three discounts of 10 % make 27.1 %");
    expect(strcmp(CRUFLPROXY_ParaExtenso(21000, "euros", "c\xEAntimos"), "Vinte e um mil euros.") == 0,
           "sumlib: 21000 in words");

    /* The rates go in before the conversion: base EUR at 1.0 and alternative USD at 1.1, so 100 ×
       1.1 gives 110. */
    InicializaMoedas("EUR", 1, 1.0, 2, 2, "USD", 0, 1.1, 2, 2);
    expect(ConverteMBaseMAlt(100) == 110.0, "monlib: 100 EUR are 110 USD");

    InicializaDivisas("EUR", 1.0, 2, 2, "USD", 1.1, 2, 2, 4, 4, "", 0);
    expect(TransfMBaseMAltCmbAct(100, 0) == 110.0, "fxlib: 100 EUR are 110 USD at the current rates");

    if (failures == 0) printf("consumer: sumlib, monlib and fxlib answer\n");
    return failures == 0 ? 0 : 1;
}
