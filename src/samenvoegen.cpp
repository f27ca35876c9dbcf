// samenvoegen.cpp: reading, checking and merging the parts of a series.
#include "samenvoegen.hpp"

#include <cstdio>

int voegsamen(char **, int32_t) {
    std::fputs("brasmolint-reeks: --voeg-samen komt nog\n", stderr);
    return 2;
}
