#define H_Tabs    1
#define H_Tabs    1
#define H_Last    2
