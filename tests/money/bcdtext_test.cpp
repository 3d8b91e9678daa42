#include "bcd.h"
#include "daterecord.h"

#include <gtest/gtest.h>
