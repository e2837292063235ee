#define H_Long_Lines    1
