float4 a[99999];
