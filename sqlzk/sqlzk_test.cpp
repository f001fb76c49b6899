#include <gtest/gtest.h>
#include "sqlzk/sqlzk.h"
