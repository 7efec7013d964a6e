#include "crowd_cases.inc"
#include "physics2d_cases.inc"
#include "physics3d_cases.inc"
