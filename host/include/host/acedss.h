// Selection sets for the modules. A set is named by an ads_name whose first word is the set's id.
// acedSSGet's modes: null (the user picks; with pt1 alone, the entity at that point), "X" every
// entity of the drawing, "L" the last one, "P" the previous selection, "I" the pick-first set,
// "W" and "C" the window or crossing of pt1 and pt2 (ads_points), "WP", "CP" and "F" a window
// polygon, crossing polygon or fence through the points of the resbuf chain pt1; ":S" with the
// user's pick takes a single pick. A leading "_" is ignored. The filter list, when given, is
// applied to every mode. A set made here stays until acedSSFree; a set that came from LISP
// lives as long as LISP holds it.
#pragma once

#include <cstdint>

#include "host/ads.h"

// RTNORM with a new set; RTERROR when nothing was selected or the mode or filter is bad; RTCAN
// when the user cancelled the pick.
int acedSSGet(const ACHAR* str, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss);
int acedSSFree(const ads_name ss);
int acedSSLength(const ads_name ss, std::int32_t* len);
// The i-th entity (from 0); RTERROR past the end.
int acedSSName(const ads_name ss, std::int32_t i, ads_name entres);
// ename null: a new empty set (or, with ss null too, a new set); ss null: a new set holding the
// entity; otherwise adds the entity to ss, and result names ss.
int acedSSAdd(const ads_name ename, const ads_name ss, ads_name result);
int acedSSDel(const ads_name ename, const ads_name ss);  // RTERROR when it was not in the set
int acedSSMemb(const ads_name ename, const ads_name ss);  // RTNORM when it is in the set
// The pick-first set: what "I" selects and ssgetfirst shows. A null set clears it.
int acedSSSetFirst(const ads_name pset, const ads_name unused);
int acedSSGetFirst(resbuf** gset, resbuf** pset);
