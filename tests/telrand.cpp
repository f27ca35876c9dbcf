// telrand.cpp: a counting std::rand() for the tests and the benchmark.
//
// The test and benchmark programs are linked with -Wl,--wrap=rand,--wrap=srand: every call of
// rand or srand in them, the model library's included, reaches the wrappers below, which count
// the calls and pass them on to the C library. The count is the number of calls made, not a
// guess from the values drawn, less the results taken ahead that wait unread in the store.
#include "telrand.hpp"

#include "graaf.hpp"

extern "C" {
int __real_rand();
void __real_srand(unsigned zaad);

// Calls of rand since the last srand.
static long aanroepen;

int __wrap_rand() {
    aanroepen++;
    return __real_rand();
}

void __wrap_srand(unsigned zaad) {
    aanroepen = 0;
    __real_srand(zaad);
}
}

long getrokken() {
    return aanroepen - (trekeind - trekpos);
}
