// netwerkbeeld.hpp: the picture of a run's snapshot: its marked outbreak in the network.
#ifndef NETWERKBEELD_HPP
#define NETWERKBEELD_HPP

#include "gnuplot.hpp"

// Draws the marked outbreak of the snapshot in the current folder in format f: its infected
// persons and their direct contacts, the rest of the network left out and counted. Notes what
// it could not draw.
void tekennetwerk(formaat f);

#endif
