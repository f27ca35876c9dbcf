// netwerkbeeld.cpp: the marked outbreak of a snapshot, drawn by Graphviz's sfdp.
#include "netwerkbeeld.hpp"

void tekennetwerk(formaat) {}
