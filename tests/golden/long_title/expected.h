#define H_Long_Title    4
