// kleuren.hpp: the colours of brasmolint-teken's pictures.
#ifndef KLEUREN_HPP
#define KLEUREN_HPP

#include <cstddef>

// Colours that colour-blind readers can tell apart (Okabe and Ito): vermilion, sky blue, blue,
// bluish green, orange and reddish purple. The map's scale is viridis, which stays readable
// without colour vision and in grey.
inline constexpr char BESMETKLEUR[] = "#D55E00";
inline constexpr char GEZONDKLEUR[] = "#56B4E9";
inline constexpr char GEMIDDELDKLEUR[] = "#0072B2";
inline constexpr char KANSKLEUR[] = "#D55E00";
inline constexpr char GROOTTEKLEUR[] = "#009E73";
inline constexpr char THEORIEKLEUR[] = "#E69F00";
inline constexpr const char *NIVEAUKLEUREN[] = {"#0072B2", "#009E73", "#E69F00",
                                                "#D55E00", "#CC79A7", "#56B4E9"};
inline constexpr size_t AANTALNIVEAUKLEUREN = sizeof NIVEAUKLEUREN / sizeof NIVEAUKLEUREN[0];
// The infected by generation, from the first case to the last generation: dark to light, so
// that the order reads in grey as well; none is near GEZONDKLEUR's blue.
inline constexpr const char *GENERATIEKLEUREN[] = {"#67000D", "#A50F15", "#D7301F", "#EF6548",
                                                   "#FC8D59", "#FDBB84", "#FEE08B"};
inline constexpr size_t AANTALGENERATIEKLEUREN =
    sizeof GENERATIEKLEUREN / sizeof GENERATIEKLEUREN[0];
// The first case, apart from every generation after it, and drawn larger.
inline constexpr char EERSTEKLEUR[] = "#000000";
// The restriction strategies by number (beperking.hpp): the model's walk in black, then four
// of the colours above.
inline constexpr const char *BEPERKINGKLEUREN[] = {"#000000", "#0072B2", "#D55E00", "#009E73",
                                                   "#CC79A7"};
inline constexpr char VOETKLEUR[] = "#606060"; // the foot line that says where results came from

#endif
