#pragma once
// Marks a function whose inner loops gain from the wider vector units most machines have: it is
// built twice, for every x86-64 and for those with 256-bit vectors, and the copy the machine can
// run is picked when the program starts. Charting is built without fused multiply-adds, so both
// copies compute the same values.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TINCTURA_WIDE_VECTOR_CLONES __attribute__((target_clones("default", "arch=x86-64-v3")))
#else
#define TINCTURA_WIDE_VECTOR_CLONES
#endif
