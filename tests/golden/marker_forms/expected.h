#define H_Markers    1
#define H_After    2
